// Reads the native check's verdict on standard input and the WebAssembly run's output (its
// "recorded FILE: completed C, score S" line): passes only when the check accepts the run with
// the same score. Usage: node tests/golden/verdict.js GOLDEN_OUTPUT < VERDICT.json
"use strict";
const fs = require("fs");

function fail(message) {
  console.error("golden run: " + message);
  process.exit(1);
}

const out = fs.readFileSync(process.argv[2], "utf8");
const line = out.match(/^recorded .*: completed (\d), score (\d+)$/m);
if (!line) fail(`no "recorded" line in ${process.argv[2]}`);
const score = Number(line[2]);
let verdict;
try {
  verdict = JSON.parse(fs.readFileSync(0, "utf8"));
} catch (e) {
  fail("the native check's answer is not JSON: " + e.message);
}
if (!verdict.accepted) fail(`rejected natively (${verdict.status}): ${verdict.error}`);
if (verdict.score !== score)
  fail(`the native check scores ${verdict.score}, the WebAssembly run reported ${score}`);
console.log(`accepted natively: level ${verdict.level}, score ${verdict.score}, ` +
            `stars ${verdict.stars}, as recorded`);
