// Checks the golden's recorded run as the leaderboard server checks a submitted run (its
// `--verify` worker, natively), whichever build recorded it: passes only when the run is
// accepted with the score the recording build printed ("recorded FILE: completed C, score S").
// Usage: node tests/golden/verdict.js SERVER CONTENT_DIR GOLDEN_OUTPUT REPLAY.fcr
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");

function fail(message) {
  console.error("golden run: " + message);
  process.exit(1);
}

const [server, content, output, replay] = process.argv.slice(2);
if (!replay) fail("usage: verdict.js SERVER CONTENT_DIR GOLDEN_OUTPUT REPLAY.fcr");
const line = fs.readFileSync(output, "utf8").match(/^recorded .*: completed \d, score (\d+)$/m);
if (!line) fail(`no "recorded" line in ${output}`);
const score = Number(line[1]);
let verdict;
try {
  const answer = execFileSync(server, ["--verify", "--content", content],
                              { input: fs.readFileSync(replay), encoding: "utf8" });
  verdict = JSON.parse(answer);
} catch (e) {
  fail("the native check gave no verdict: " + e.message);
}
if (!verdict.accepted) fail(`rejected natively (${verdict.status}): ${verdict.error}`);
if (verdict.score !== score)
  fail(`the native check scores ${verdict.score}, the recording build reported ${score}`);
console.log(`accepted natively: level ${verdict.level}, score ${verdict.score}, ` +
            `stars ${verdict.stars}, as recorded`);
