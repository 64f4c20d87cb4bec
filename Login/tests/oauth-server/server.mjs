// The OpenID Connect server of the sign-in tests, on 127.0.0.1 only.
//
//   node server.mjs <port>          (0 lets the system pick one)
//
// Prints "ready <port>" once it listens, then one line per token request:
//   token <grant_type> verifier=<yes|no> client=<client_id> secret=<yes|no>
// (whether a client secret came; never its value)
// Reads commands on standard input, each acknowledged with "ok <command>":
//   expire-refresh-tokens   every refresh token handed out so far is refused
//   omit-id-token           token answers carry no ID token from now on
//   profile <json>          the profile claims of later ID tokens
//   sync                    nothing: its "ok" comes after the line of every
//                           request answered before it
// It stops when standard input closes.
import { OAuth2Server } from 'oauth2-mock-server';
import readline from 'node:readline';

const port = Number(process.argv[2] ?? 0);
const server = new OAuth2Server();
await server.issuer.keys.generate('RS256');

let profile = {
  given_name: 'Ada',
  family_name: 'Lovelace',
  name: 'Ada Lovelace',
  email: 'ada@example.test',
};
let omitIdToken = false;
const validRefreshTokens = new Set();

// A provider for installed applications insists on PKCE with S256.
server.service.on('beforeAuthorizeRedirect', (redirect, req) => {
  if (req.query.code_challenge_method !== 'S256' || !req.query.code_challenge) {
    redirect.url.searchParams.delete('code');
    redirect.url.searchParams.set('error', 'invalid_request');
    redirect.url.searchParams.set('error_description', 'PKCE with S256 is required');
  }
});

server.service.on('beforeTokenSigning', (token, req) => {
  // The ID token is the one whose audience is the client.
  if (token.payload.aud !== undefined && token.payload.aud === req.body.client_id) {
    Object.assign(token.payload, profile);
    for (const [key, value] of Object.entries(profile)) {
      if (value === null) delete token.payload[key];
    }
  }
});

server.service.on('beforeResponse', (response, req) => {
  const grant = req.body.grant_type;
  console.log(
    `token ${grant} verifier=${req.body.code_verifier ? 'yes' : 'no'} client=${req.body.client_id}` +
      ` secret=${req.body.client_secret ? 'yes' : 'no'}`,
  );
  if (grant === 'authorization_code' && !req.body.code_verifier) {
    response.statusCode = 400;
    response.body = { error: 'invalid_request', error_description: 'code_verifier required' };
    return;
  }
  if (grant === 'refresh_token') {
    if (!validRefreshTokens.has(req.body.refresh_token)) {
      response.statusCode = 400;
      response.body = { error: 'invalid_grant', error_description: 'Token has been expired or revoked.' };
      return;
    }
    // Refresh tokens rotate: the one just used is spent.
    validRefreshTokens.delete(req.body.refresh_token);
  }
  if (response.statusCode === 200 && response.body.refresh_token) validRefreshTokens.add(response.body.refresh_token);
  if (omitIdToken) delete response.body.id_token;
});

await server.start(port, '127.0.0.1');
// The issuer names the address the clients use, not "localhost".
server.issuer.url = `http://127.0.0.1:${server.address().port}`;
console.log(`ready ${server.address().port}`);

const commands = readline.createInterface({ input: process.stdin });
commands.on('line', (line) => {
  const [command, ...rest] = line.trim().split(' ');
  if (!command) return;
  if (command === 'expire-refresh-tokens') validRefreshTokens.clear();
  else if (command === 'omit-id-token') omitIdToken = true;
  else if (command === 'profile') profile = JSON.parse(rest.join(' '));
  else if (command !== 'sync') {
    console.log(`unknown ${command}`);
    return;
  }
  console.log(`ok ${command}`);
});
commands.on('close', async () => {
  await server.stop();
  process.exit(0);
});
