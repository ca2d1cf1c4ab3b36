// The studio page: wires the connection to the canvas, menus, panels and
// dialogs, and holds the few host commands of its own (File, Edit).
import { connect, on, send } from './connection.js';
import * as canvas from './canvas.js';
import * as menus from './menus.js';
import * as windows from './windows.js';
import * as dialogs from './dialogs.js';
import * as panels from './panels.js';

const $ = (id) => document.getElementById(id);
let state = { doc: null, menus: [] };
let popupShown = null;
let ended = false;

function note(text) {
  $('message').textContent = text;
}

function baseName(path) {
  return path ? path.slice(path.lastIndexOf('/') + 1) : 'Untitled';
}

function folderOf(path) {
  return path ? path.slice(0, path.lastIndexOf('/')) || '/' : '';
}

// --- File -------------------------------------------------------------------
async function saveAs() {
  const doc = state.doc;
  if (!doc) return false;
  const path = await dialogs.chooseFile('save', folderOf(doc.path), baseName(doc.path));
  if (!path) return false;
  send({ t: 'save', path });
  return true;
}

async function save() {
  if (!state.doc) return false;
  if (!state.doc.path) return saveAs();
  send({ t: 'save', path: state.doc.path });
  return true;
}

// Asks about unsaved changes; true when the user may go on.
async function keepChanges(doing) {
  if (!state.doc || !state.doc.dirty) return true;
  const answer = await dialogs.message(`Save the changes to ${baseName(state.doc.path)} before ${doing}?`, ['Save', 'Don’t save', 'Cancel'], 'Unsaved changes');
  if (answer === 2) return false;
  if (answer === 0) return save();
  return true;
}

async function open() {
  if (!(await keepChanges('opening another document'))) return;
  const path = await dialogs.chooseFile('open', folderOf(state.doc && state.doc.path));
  if (path) send({ t: 'open', path });
}

async function quit() {
  if (!(await keepChanges('quitting'))) return;
  send({ t: 'quit' });
}

// --- the menu bar -------------------------------------------------------------
function plugInMenus(groups) {
  // A plug-in group sits in the host menu its neighbour group belongs to.
  const byTitle = new Map();
  for (const g of groups) {
    const title = (g.near || 'Plug-ins').split(' ')[0];
    if (!byTitle.has(title)) byTitle.set(title, []);
    const run = (item) => () => send({ t: 'menu', key: item.key });
    const items = (list) => list.map((item) => ({ ...item, run: run(item), items: item.items && items(item.items) }));
    byTitle.get(title).push(...items(g.items));
  }
  return [...byTitle].map(([title, items]) => ({ title, items }));
}

function drawMenus() {
  const doc = state.doc;
  const undo = doc && doc.undo !== null && doc.undo !== undefined;
  const redo = doc && doc.redo !== null && doc.redo !== undefined;
  menus.drawBar([
    { title: 'File', items: [
      { text: 'Open…', hint: 'Ctrl+O', run: open },
      { text: 'Save', hint: 'Ctrl+S', enabled: !!doc, run: save },
      { text: 'Save As…', hint: 'Ctrl+Shift+S', enabled: !!doc, run: saveAs },
      { separator: true },
      { text: 'Quit', hint: 'Ctrl+Q', run: quit },
    ] },
    { title: 'Edit', items: [
      { text: undo ? `Undo ${doc.undo}`.trim() : 'Undo', hint: 'Ctrl+Z', enabled: !!undo, run: () => send({ t: 'undo' }) },
      { text: redo ? `Redo ${doc.redo}`.trim() : 'Redo', hint: 'Ctrl+Shift+Z', enabled: !!redo, run: () => send({ t: 'redo' }) },
    ] },
    ...plugInMenus(state.menus || []),
  ]);
}

// --- host state ------------------------------------------------------------------
async function showAlerts(alerts) {
  for (const text of alerts) await dialogs.message(text);
}

function drawPopup(popup) {
  if (!popup) {
    if (popupShown) popupShown.remove();
    popupShown = null;
    return;
  }
  if (popupShown) return;
  const owner = document.querySelector(`.w[data-wid="${Number(popup.owner)}"]`);
  const r = owner ? owner.getBoundingClientRect() : { left: innerWidth / 2, bottom: innerHeight / 3 };
  popupShown = menus.popup(popup.items, r.left, r.bottom, (item) => {
    popupShown = null;
    send(item ? { t: 'popup', id: item.id } : { t: 'popup', dismiss: true });
  });
}

on('state', (s) => {
  state = { ...state, ...s };
  if ('svg' in s) canvas.show(s.svg);
  else canvas.settle();
  const doc = s.doc;
  canvas.setSelection(doc ? doc.selected : []);
  $('title').textContent = doc ? `${baseName(doc.path)}${doc.dirty ? ' •' : ''}` : 'No document';
  document.title = doc ? `${baseName(doc.path)}${doc.dirty ? ' •' : ''} — VERTiGON studio` : 'VERTiGON studio';
  if (s.menus) drawMenus();
  windows.begin();
  $('workspace').classList.toggle('docked', panels.draw($('dock'), s.panels || []) > 0);
  dialogs.showModal(s.modal, s.modal ? windows.drawTree(s.modal) : null);
  windows.finish();
  drawPopup(s.popup);
  if (s.errors && s.errors.length) note(s.errors[s.errors.length - 1]);
  else if (!doc) note('Open a document with File ▸ Open');
  document.body.classList.toggle('busy-modal', !!s.modal);
  showAlerts(s.alerts || []);
});

// A question of the plug-in: the host waits for the answer.
on('ask', async (q) => {
  const answer = (a) => send({ t: 'answer', ...a });
  if (q.kind === 'folder') {
    const path = await dialogs.chooseFile('folder', q.folder);
    return answer(path ? { answer: 'folder', text: path } : { answer: 'cancel' });
  }
  if (q.kind === 'text') {
    const r = await dialogs.question(q.text, ['OK', 'Cancel'], { input: q.initial || '' });
    return answer(r.index === 0 ? { answer: 'text', text: r.value } : { answer: 'cancel' });
  }
  if (q.kind === 'okcancel') {
    const r = await dialogs.question(q.text, ['OK', 'Cancel'], { check: 'Don’t show this again' });
    return answer(r.checked ? { answer: r.index === 0 ? 'yes' : 'no', always: true } : { answer: r.index === 0 ? 'ok' : 'cancel' });
  }
  const r = await dialogs.question(q.text, ['Yes', 'No']);
  return answer({ answer: r.index === 0 ? 'yes' : 'no' });
});

on('ask-quit', async () => {
  const answer = await dialogs.message('The studio was asked to quit, and the document has unsaved changes.', ['Save and quit', 'Quit without saving', 'Keep working'], 'Quit');
  if (answer === 2) return;
  if (answer === 0 && !(await save())) return;
  send({ t: 'quit' });
});

on('bye', () => {
  ended = true;
  note('The studio has ended: you can close this page.');
  document.body.classList.add('ended');
});
on('disconnected', () => { if (!ended) note('The connection to the studio is lost.'); document.body.classList.add('ended'); });
on('connected', () => note('Connected'));

// --- keys ---------------------------------------------------------------------------
document.addEventListener('keydown', (e) => {
  const typing = e.target.closest && e.target.closest('input, select, textarea');
  const ctrl = e.ctrlKey || e.metaKey;
  const key = e.key.toLowerCase();
  if (ctrl && key === 'z' && !typing) { e.preventDefault(); send({ t: e.shiftKey ? 'redo' : 'undo' }); }
  else if (ctrl && key === 'y' && !typing) { e.preventDefault(); send({ t: 'redo' }); }
  else if (ctrl && key === 's') { e.preventDefault(); if (e.shiftKey) saveAs(); else save(); }
  else if (ctrl && key === 'o') { e.preventDefault(); open(); }
  else if (ctrl && key === 'q') { e.preventDefault(); quit(); }
  else if (!typing && !ctrl && (key === '+' || key === '=')) canvas.zoomBy(1.25);
  else if (!typing && !ctrl && key === '-') canvas.zoomBy(0.8);
  else if (!typing && !ctrl && key === '0') canvas.fit();
  else if (document.body.classList.contains('busy-modal') && !typing && (key === 'enter' || key === 'escape')) {
    const modal = document.querySelector('.shade.modal .w');
    if (modal) send({ t: 'key', top: +modal.dataset.wid, key: key === 'enter' ? 'return' : 'escape' });
  }
});

canvas.init($('canvas'), {
  zoom: (z) => { $('zoom').textContent = `${Math.round(z * 100)}%`; },
  note,
  count: (n) => note(`${n ? `${n} selected` : 'Nothing selected'}${state.recording ? ' · recording' : ''}`),
});
menus.init($('menus'));
$('zoom-in').addEventListener('click', () => canvas.zoomBy(1.25));
$('zoom-out').addEventListener('click', () => canvas.zoomBy(0.8));
$('zoom-fit').addEventListener('click', () => canvas.fit());
drawMenus();
connect();
