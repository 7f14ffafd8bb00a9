'use strict';
// A static server for the built site (the browser test's and ./play --web's), on loopback. It
// keeps the site's serving contract (web/README.md): the precompressed copy the browser accepts,
// strong ETags and 304s, a year's lifetime for files named by their content, regular files
// inside the site only. A request it cannot make sense of is answered 400; none stops it.
const http = require('http');
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];  // in order of preference
const HASHED = /\.[0-9a-f]{8,}\.[A-Za-z0-9]+$/;

class BadRequest extends Error {}

function requestPath(url) {
  const p = url.split(/[?#]/)[0];
  if (!p.startsWith('/')) throw new BadRequest('not a path: ' + url);
  return p;
}

// The site-relative file a request path names, or BadRequest for one that names no file.
function fileName(urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath);
  } catch (e) {
    throw new BadRequest('bad escape in ' + urlPath);
  }
  if (name.includes('\0')) throw new BadRequest('a NUL in ' + urlPath);
  if (name.split(/[/\\]/).includes('..')) throw new BadRequest('a ".." in ' + urlPath);
  if (name.endsWith('/')) name += 'index.html';
  return name;
}

// The file's stats when it is a regular file inside the site (no symlink, no way out), or null.
async function siteFile(root, name) {
  const file = path.join(root, name);
  try {
    const st = await fs.promises.lstat(file);
    if (!st.isFile()) return null;
    const real = await fs.promises.realpath(file);
    return real.startsWith(root + path.sep) ? { file: real, st } : null;
  } catch (e) {
    return null;
  }
}

// Strong ETags from the bytes, computed once for each version of a file.
const tags = new Map();
async function etagOf(file, st) {
  const key = `${file}:${st.size}:${st.mtimeMs}`;
  if (!tags.has(key)) {
    const body = await fs.promises.readFile(file);
    tags.set(key, '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 32) + '"');
  }
  return tags.get(key);
}

function accepted(header) {
  const ok = new Set();
  for (const part of (header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (token && !(q && Number(q.slice(2)) === 0)) ok.add(token);
  }
  return ok;
}

// The copy to send: the best precompressed one the request accepts, else the file itself.
async function representation(root, name, acceptEncoding) {
  const plain = await siteFile(root, name);
  if (!plain) return null;
  const ok = accepted(acceptEncoding);
  let compressible = false;
  for (const [encoding, suffix] of ENCODINGS) {
    const copy = await siteFile(root, name + suffix);
    compressible = compressible || !!copy;
    if (copy && (ok.has(encoding) || ok.has('*'))) return { ...copy, encoding, compressible, plain };
  }
  return { ...plain, encoding: null, compressible, plain };
}

function notModified(req, etag, mtime) {
  const inm = req.headers['if-none-match'];
  if (inm) return inm.split(',').some((t) => t.trim() === etag || t.trim() === '*');
  const ims = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(ims) && Math.floor(mtime / 1000) * 1000 <= ims;
}

async function answer(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' });
    return res.end();
  }
  const name = fileName(requestPath(req.url));
  const rep = await representation(root, name, req.headers['accept-encoding']);
  if (!rep) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    return res.end('not found');
  }
  const etag = await etagOf(rep.file, rep.st);
  const headers = {
    ETag: etag,
    'Last-Modified': rep.plain.st.mtime.toUTCString(),
    'Cache-Control': HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
  };
  if (rep.compressible) headers.Vary = 'Accept-Encoding';
  if (notModified(req, etag, rep.plain.st.mtimeMs)) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Type'] = TYPES[path.extname(name)] || 'application/octet-stream';
  headers['Content-Length'] = rep.st.size;
  if (rep.encoding) headers['Content-Encoding'] = rep.encoding;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  fs.createReadStream(rep.file).on('error', () => res.destroy()).pipe(res);
}

function serve(root, port = 0) {
  const site = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    answer(site, req, res).catch((e) => {
      if (res.headersSent) return res.destroy();
      res.writeHead(e instanceof BadRequest ? 400 : 500, { 'Content-Type': 'text/plain' });
      res.end(e instanceof BadRequest ? 'bad request: ' + e.message : 'server error');
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  serve(root, Number(port || 8080)).then((s) => {
    console.log(`Fruit Cascade: http://localhost:${s.address().port}/`);
  });
}
