// The window tree the host sends, drawn as HTML controls at their places;
// each change the user makes goes back as the user event the host expects.
import { send } from './connection.js';

const known = new Map(); // window id -> element
let seen = new Set();

// The text of a label without its keyboard marks ("&Apply" shows "Apply").
export function label(text) {
  return (text || '').replace(/&(.)/g, '$1');
}

function pictureUrl(svg) {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}

function make(node, top) {
  const event = (t, extra) => send({ t, top, wid: node.wid, ...extra });
  let el;
  switch (node.cls) {
    case 'edit':
      el = document.createElement('input');
      el.type = 'text';
      el.spellcheck = false;
      el.addEventListener('change', () => event('type', { text: el.value }));
      break;
    case 'push':
      el = document.createElement('button');
      el.addEventListener('click', () => event('click'));
      break;
    case 'bitmap':
    case 'ownerdraw':
      el = document.createElement(node.cls === 'bitmap' ? 'button' : 'div');
      el.append(document.createElement('img'));
      el.addEventListener('click', () => event('click'));
      break;
    case 'check':
    case 'radio': {
      if (node.pushlike) {
        el = document.createElement('button');
        el.classList.add('toggle');
      } else {
        el = document.createElement('label');
        const box = document.createElement('input');
        box.type = node.cls === 'check' ? 'checkbox' : 'radio';
        el.append(box, document.createElement('span'));
      }
      el.addEventListener('click', (e) => {
        e.preventDefault();
        if (!el.classList.contains('disabled')) event('click');
      });
      break;
    }
    case 'combo':
      el = document.createElement('select');
      el.addEventListener('change', () => event('choose', { index: el.selectedIndex }));
      break;
    case 'list':
    case 'draglist':
      el = document.createElement('div');
      el.setAttribute('role', 'listbox');
      el.addEventListener('click', (e) => {
        const item = e.target.closest('[data-index]');
        if (item && !el.classList.contains('disabled')) event('choose', { index: +item.dataset.index });
      });
      el.addEventListener('dblclick', (e) => {
        const item = e.target.closest('[data-index]');
        if (item && !el.classList.contains('disabled')) event('dblclick', { index: +item.dataset.index });
      });
      break;
    case 'slider':
      el = document.createElement('input');
      el.type = 'range';
      el.addEventListener('change', () => event('slide', { pos: +el.value }));
      break;
    case 'spin': {
      el = document.createElement('div');
      for (const dir of ['up', 'down']) {
        const b = document.createElement('button');
        b.textContent = dir === 'up' ? '▴' : '▾';
        b.tabIndex = -1;
        b.addEventListener('click', () => event('spin', { dir }));
        el.append(b);
      }
      break;
    }
    default:
      el = document.createElement('div');
  }
  el.classList.add('w', `w-${node.cls}`);
  el.dataset.cls = node.cls;
  return el;
}

function update(el, node, isTop) {
  el.dataset.id = node.id;
  el.dataset.wid = node.wid;
  if (!isTop) {
    Object.assign(el.style, { left: `${node.x}px`, top: `${node.y}px` });
  }
  Object.assign(el.style, { width: `${node.w}px`, height: `${node.h}px` });
  el.hidden = !node.shown;
  el.classList.toggle('disabled', !node.enabled);
  el.classList.toggle('default', !!node.default);
  el.classList.toggle('separator', !!node.separator);
  el.classList.toggle('border', !!node.border);
  el.title = node.tip || '';
  if ('disabled' in el) el.disabled = !node.enabled;
  const text = label(node.text);
  switch (node.cls) {
    case 'edit':
      if (document.activeElement !== el && el.value !== node.text) el.value = node.text;
      break;
    case 'push':
      el.textContent = text;
      el.classList.toggle('pressed', !!node.pressed);
      break;
    case 'check':
    case 'radio':
      if (node.pushlike) {
        el.textContent = text;
        el.setAttribute('aria-pressed', node.checked ? 'true' : 'false');
      } else {
        el.firstChild.checked = !!node.checked;
        el.firstChild.disabled = !node.enabled;
        el.lastChild.textContent = text;
      }
      break;
    case 'combo': {
      const items = node.items || [];
      if (el.options.length !== items.length || items.some((t, i) => el.options[i].text !== t)) {
        el.textContent = '';
        for (const t of items) el.append(new Option(t));
      }
      el.selectedIndex = node.sel;
      break;
    }
    case 'list':
    case 'draglist': {
      el.textContent = '';
      const chosen = new Set(node.selected || [node.sel]);
      (node.items || []).forEach((t, i) => {
        const item = document.createElement('div');
        item.dataset.index = i;
        item.textContent = t;
        item.setAttribute('role', 'option');
        item.classList.toggle('chosen', chosen.has(i));
        el.append(item);
      });
      break;
    }
    case 'slider':
      el.min = node.min;
      el.max = node.max;
      el.value = node.pos;
      break;
    case 'bitmap':
    case 'ownerdraw':
      if (node.picture && el.dataset.picture !== node.picture) {
        el.dataset.picture = node.picture;
        el.firstChild.src = pictureUrl(node.picture);
      }
      break;
    case 'static':
    case 'html':
      el.textContent = node.separator ? '' : text;
      break;
    default:
      break;
  }
}

function draw(node, top, isTop) {
  let el = known.get(node.wid);
  if (!el || el.dataset.cls !== node.cls) {
    el = make(node, top);
    known.set(node.wid, el);
  }
  seen.add(node.wid);
  update(el, node, isTop);
  const kids = (node.children || []).map((child) => draw(child, top, false));
  const holder = el.matches('input, select, button, label') ? null : el;
  if (holder) {
    kids.forEach((kid, i) => { if (holder.children[i] !== kid) holder.insertBefore(kid, holder.children[i] || null); });
    for (const extra of [...holder.children].slice(kids.length)) if (extra.classList.contains('w')) extra.remove();
  }
  return el;
}

// Starts a drawing pass; windows not drawn again by `finish` are forgotten.
export function begin() {
  seen = new Set();
}

// The element of a top window (a panel's or a dialog's) and its controls.
export function drawTree(tree) {
  return draw(tree, tree.wid, true);
}

export function finish() {
  for (const [wid, el] of known) if (!seen.has(wid)) { el.remove(); known.delete(wid); }
}
