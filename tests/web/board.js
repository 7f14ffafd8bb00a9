'use strict';
// The real leaderboard server on a free loopback port, with a fresh SQLite file in `dir`, also
// serving the site at `siteDir`; resolves once it takes connections.
const path = require('path');
const { spawn } = require('child_process');

function startServer(binary, dir, siteDir) {
  const server = spawn(binary, ['--listen', '127.0.0.1:0', '--db', path.join(dir, 'board.sqlite'),
                                '--site', siteDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (d) => {
      said += d;
      const m = /listening on (http:\/\/\S+)/.exec(said);
      if (m) resolve({ url: m[1] + '/', stop: () => server.kill('SIGTERM') });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before listening: ${said}`)));
  });
}

module.exports = { startServer };
