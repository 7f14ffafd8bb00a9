'use strict';
// The site server against the serving contract (web/README.md), on a small site of its own:
// requests that once stopped it, precompressed copies by Accept-Encoding, 304s, lifetimes,
// and files it must not serve.
// Usage: node serve.test.js [--server BIN]   (BIN: fruitcascade-server, checked with --site)
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const { serve } = require('./serve');

// The server under test on the site folder: serve.js, or the leaderboard server's --site.
async function start(dir) {
  const at = process.argv.indexOf('--server');
  if (at < 0) {
    const server = await serve(dir);
    return { port: server.address().port, close: () => server.close() };
  }
  const db = dir + '-board.sqlite';
  const proc = spawn(process.argv[at + 1], ['--listen', '127.0.0.1:0', '--db', db, '--site', dir],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve) => proc.stdout.once('data', (d) => resolve(String(d))));
  const port = Number(/listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(line)[1]);
  return { port, close: () => { proc.kill('SIGTERM'); for (const f of [db, db + '-wal', db + '-shm']) fs.rmSync(f, { force: true }); } };
}

function site() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fc-site-'));
  const put = (name, body) => fs.writeFileSync(path.join(dir, name), body);
  const page = '<!doctype html><title>t</title>'.repeat(20);
  put('index.html', page);
  put('index.html.br', zlib.brotliCompressSync(page));
  put('index.html.gz', zlib.gzipSync(page));
  put('game.0123abcd.js', 'let a = 1;');
  put('icon.png', 'png');
  fs.mkdirSync(path.join(dir, 'sub'));
  fs.writeFileSync(dir + '-secret.txt', 'secret');
  fs.symlinkSync(dir + '-secret.txt', path.join(dir, 'out.txt'));
  return dir;
}

// A raw request: the path goes out exactly as written.
function get(port, urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: urlPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

async function main() {
  const dir = site();
  const server = await start(dir);
  const port = server.port;
  try {
    // Each of these once stopped the server; after each it must still answer.
    for (const bad of ['/%', '/%E0%A4%A', '/index.html%00.png', '/../../etc/passwd', '/%2e%2e/x'])
      assert.strictEqual((await get(port, bad)).status, 400, bad);
    for (const [what, p] of [['a symlink out of the site', '/out.txt'], ['a folder', '/sub'],
                             ['a missing file', '/nothing.js']])
      assert.strictEqual((await get(port, p)).status, 404, what);
    assert.strictEqual((await get(port, '/', { 'Accept-Encoding': 'gzip' })).status, 200, 'alive');

    const cases = [
      ['br, gzip', 'br'], ['gzip, deflate', 'gzip'], ['br;q=0, gzip', 'gzip'], ['identity', undefined],
      [undefined, undefined],
    ];
    const plain = fs.readFileSync(path.join(dir, 'index.html'));
    for (const [accept, encoding] of cases) {
      const r = await get(port, '/', accept ? { 'Accept-Encoding': accept } : {});
      assert.strictEqual(r.headers['content-encoding'], encoding, `Accept-Encoding ${accept}`);
      assert.strictEqual(r.headers.vary, 'Accept-Encoding');
      const body = encoding === 'br' ? zlib.brotliDecompressSync(r.body)
        : encoding === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
      assert.ok(body.equals(plain), `the page's bytes under ${accept}`);
    }

    const first = await get(port, '/index.html', { 'Accept-Encoding': 'br' });
    assert.match(first.headers.etag, /^"[0-9a-f]+"$/, 'a strong ETag');
    assert.strictEqual(first.headers['cache-control'], 'no-cache');
    const again = { 'Accept-Encoding': 'br' };
    assert.strictEqual((await get(port, '/index.html', { ...again, 'If-None-Match': first.headers.etag })).status, 304);
    assert.strictEqual((await get(port, '/index.html', { ...again, 'If-Modified-Since': first.headers['last-modified'] })).status, 304);
    const gz = await get(port, '/index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
    assert.strictEqual(gz.status, 200, 'another encoding is another ETag');

    const hashed = await get(port, '/game.0123abcd.js');
    assert.strictEqual(hashed.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.strictEqual(hashed.headers['content-type'], 'text/javascript');
    assert.strictEqual(hashed.headers.vary, undefined, 'no copies, nothing varies');
    assert.strictEqual((await get(port, '/icon.png')).headers['cache-control'], 'no-cache');
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(dir + '-secret.txt', { force: true });
  }
  console.log('site server test passed');
}

main().catch((e) => {
  console.error('FAILED:', e.message);
  process.exit(1);
});
