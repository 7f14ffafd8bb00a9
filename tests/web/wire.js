'use strict';
// The site behind a TCP proxy that counts every byte both ways, headers and all, as a phone's
// radio would carry them, and the server's count of requests.
const net = require('net');
const { serve } = require('./serve');

async function site(dir) {
  const server = await serve(dir);
  const wire = { down: 0, up: 0, requests: 0 };
  server.on('request', () => ++wire.requests);
  const proxy = net.createServer((client) => {
    const upstream = net.connect(server.address().port, '127.0.0.1');
    client.on('data', (d) => { wire.up += d.length; });
    upstream.on('data', (d) => { wire.down += d.length; });
    client.pipe(upstream).pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end);
    upstream.on('error', end);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    wire,
    kilobytes: () => (wire.down + wire.up) / 1024,
    reset() { Object.assign(wire, { down: 0, up: 0, requests: 0 }); },
    close() { proxy.close(); server.close(); },
  };
}

module.exports = { site };
