'use strict';
// A small static server for build/web/: node web/tests/serve.js FOLDER [PORT] [HOST]
// Serves the right MIME types (application/wasm above all), compresses with gzip for browsers
// that accept it, and never serves a path outside FOLDER. The browser tests start it too.
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '': 'text/plain; charset=utf-8',
};

function createServer(folder) {
  const root = fs.realpathSync(folder);
  const compressed = new Map();  // path -> {mtimeMs, body}
  return http.createServer((request, response) => {
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (relative.endsWith('/')) {
      relative += 'index.html';
    }
    const file = path.resolve(root, '.' + relative);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.stat(file, (error, info) => {
      if (error || !info.isFile()) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      const type = kTypes[path.extname(file)] || 'application/octet-stream';
      const headers = {'Content-Type': type, 'Cache-Control': 'no-cache'};
      const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      if (!gzip) {
        headers['Content-Length'] = info.size;
        response.writeHead(200, headers);
        fs.createReadStream(file).pipe(response);
        return;
      }
      let entry = compressed.get(file);
      if (!entry || entry.mtimeMs !== info.mtimeMs) {
        entry = {mtimeMs: info.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
        compressed.set(file, entry);
      }
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = entry.body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : entry.body);
    });
  });
}

module.exports = {createServer};

if (require.main === module) {
  const [folder, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/tests/serve.js FOLDER [PORT] [HOST]');
    process.exit(2);
  }
  createServer(folder).listen(Number(port), host, () => {
    console.log('serving ' + folder + ' at http://' + host + ':' + port + '/');
  });
}
