// The connection to the host: one WebSocket, events out, host messages in.

const listeners = new Map();
let socket = null;

// Calls `handler(message)` for each host message of `type`.
export function on(type, handler) {
  if (!listeners.has(type)) listeners.set(type, []);
  listeners.get(type).push(handler);
}

function dispatch(message) {
  for (const handler of listeners.get(message.t) || []) handler(message);
}

// Sends one user event or request to the host.
export function send(event) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(event));
}

export function connect() {
  const token = new URLSearchParams(location.search).get('token') || '';
  socket = new WebSocket(`ws://${location.host}/socket?token=${encodeURIComponent(token)}`);
  socket.addEventListener('open', () => {
    send({ t: 'hello' });
    dispatch({ t: 'connected' });
  });
  socket.addEventListener('message', (e) => {
    let message;
    try { message = JSON.parse(e.data); } catch { return; }
    if (message && typeof message.t === 'string') dispatch(message);
  });
  socket.addEventListener('close', () => dispatch({ t: 'disconnected' }));
}
