// Dialogs of the page: the host's modal dialog, message boxes for alerts
// and questions, and the file dialog for opening and saving.
import { send, on } from './connection.js';
import { label } from './windows.js';

const layer = () => document.getElementById('layer');
let modalBox = null;

function frame(title, className) {
  const shade = document.createElement('div');
  shade.className = `shade ${className || ''}`;
  const box = document.createElement('div');
  box.className = 'dialog';
  box.setAttribute('role', 'dialog');
  const head = document.createElement('div');
  head.className = 'dialog-title';
  head.textContent = title;
  box.append(head);
  shade.append(box);
  layer().append(shade);
  return { shade, box };
}

// The host's modal dialog: `element` is its drawn window tree, null when none is open.
export function showModal(tree, element) {
  if (!tree) {
    if (modalBox) modalBox.shade.remove();
    modalBox = null;
    return;
  }
  if (!modalBox) modalBox = frame('', 'modal');
  modalBox.box.firstChild.textContent = label(tree.text) || 'Dialog';
  const body = modalBox.box.children[1];
  if (body !== element) {
    if (body) body.remove();
    modalBox.box.append(element);
  }
}

// A message box; resolves to the index of the button chosen (Escape: the last).
export async function message(text, buttons = ['OK'], title = 'VERTiGON') {
  return (await question(text, buttons, { title })).index;
}

// A question: buttons, and on request a check box (`check`: its label) or a
// text field (`input`: its first text). Resolves to {index, checked, value}.
export function question(text, buttons, { title = 'VERTiGON', check = '', input = null } = {}) {
  return new Promise((resolve) => {
    const { shade, box } = frame(title, 'message');
    const p = document.createElement('p');
    p.className = 'message-text';
    p.textContent = text;
    box.append(p);
    let field = null, tick = null;
    if (input !== null) {
      field = document.createElement('input');
      field.type = 'text';
      field.className = 'file-name';
      field.value = input;
      box.append(field);
    }
    if (check) {
      const row = document.createElement('label');
      row.className = 'check-row';
      tick = document.createElement('input');
      tick.type = 'checkbox';
      row.append(tick, document.createTextNode(` ${check}`));
      box.append(row);
    }
    const row = document.createElement('div');
    row.className = 'buttons';
    const finish = (index) => {
      shade.remove();
      document.removeEventListener('keydown', key, true);
      resolve({ index, checked: !!(tick && tick.checked), value: field ? field.value : '' });
    };
    const key = (e) => {
      if (e.key === 'Escape') { e.stopPropagation(); finish(buttons.length - 1); }
      if (e.key === 'Enter') { e.preventDefault(); e.stopPropagation(); finish(0); }
    };
    buttons.forEach((b, i) => {
      const button = document.createElement('button');
      button.textContent = b;
      if (i === 0) button.className = 'primary';
      button.addEventListener('click', () => finish(i));
      row.append(button);
    });
    box.append(row);
    document.addEventListener('keydown', key, true);
    (field || row.firstChild).focus();
  });
}

let requests = 0;
const waiting = new Map();
on('folder', (reply) => {
  const done = waiting.get(reply.for);
  waiting.delete(reply.for);
  if (done) done(reply);
});

function list(path) {
  const id = `f${++requests}`;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    send({ t: 'list', path, for: id });
  });
}

// The file dialog: resolves to the chosen file's path, or null.
// `mode` is 'open', 'save' or 'folder'; `start` the folder it starts at.
export function chooseFile(mode, start, name = '') {
  return new Promise((resolve) => {
    const titles = { open: 'Open a document', save: 'Save the document as', folder: 'Choose a folder' };
    const { shade, box } = frame(titles[mode], 'files');
    const where = document.createElement('div');
    where.className = 'where';
    const entries = document.createElement('div');
    entries.className = 'entries';
    entries.setAttribute('role', 'listbox');
    const field = document.createElement('input');
    field.type = 'text';
    field.placeholder = 'name.svg';
    field.value = name;
    field.className = 'file-name';
    const row = document.createElement('div');
    row.className = 'buttons';
    const ok = document.createElement('button');
    ok.className = 'primary';
    ok.textContent = { open: 'Open', save: 'Save', folder: 'Choose' }[mode];
    const cancel = document.createElement('button');
    cancel.textContent = 'Cancel';
    row.append(ok, cancel);
    box.append(where, entries, field, row);
    field.hidden = mode === 'folder';
    let folder = '';
    const finish = (path) => { shade.remove(); resolve(path); };
    const go = async (path) => {
      const reply = await list(path);
      if (reply.error) { where.textContent = reply.error; return; }
      folder = reply.path;
      where.textContent = folder;
      entries.textContent = '';
      const rows = reply.parent ? [{ name: '..', dir: true, up: true }, ...reply.entries] : reply.entries;
      for (const entry of rows) {
        const item = document.createElement('div');
        item.className = entry.dir ? 'entry dir' : 'entry';
        item.textContent = entry.up ? '↑ Up' : entry.name;
        item.setAttribute('role', 'option');
        const target = entry.up ? reply.parent : `${folder === '/' ? '' : folder}/${entry.name}`;
        item.addEventListener('click', () => {
          for (const e of entries.children) e.classList.remove('chosen');
          item.classList.add('chosen');
          if (!entry.dir) field.value = entry.name;
        });
        item.addEventListener('dblclick', () => (entry.dir ? go(target) : finish(target)));
        entries.append(item);
      }
    };
    const accept = () => {
      if (mode === 'folder') { finish(folder); return; }
      let n = field.value.trim();
      if (!n || n.includes('/')) { field.focus(); return; }
      if (!/\.svg$/i.test(n)) n += '.svg';
      finish(`${folder === '/' ? '' : folder}/${n}`);
    };
    ok.addEventListener('click', accept);
    cancel.addEventListener('click', () => finish(null));
    field.addEventListener('keydown', (e) => { if (e.key === 'Enter') accept(); if (e.key === 'Escape') finish(null); });
    go(start || '');
    field.focus();
  });
}
