// The document canvas: the host's SVG of the document, zoom, pan and fit,
// click and rubber-band selection, and moving the selection by dragging.
import { send } from './connection.js';

let host, stage, overlay, band;
let svg = null;
let shownText = '';
let previewing = false;
let view = { zoom: 1, x: 0, y: 0 };
let selected = [];
let liveSelected = []; // live objects picked on the page: the host selects art by id, and they have none
let fitted = false;
let placedByUser = false; // zoomed or panned: resizing keeps the view
let onZoom = () => {};
let onNote = () => {};
let onCount = () => {};

export function init(element, callbacks) {
  host = element;
  onZoom = callbacks.zoom;
  onNote = callbacks.note;
  onCount = callbacks.count || onCount;
  stage = document.createElement('div');
  stage.className = 'stage';
  overlay = document.createElement('div');
  overlay.className = 'overlay';
  band = document.createElement('div');
  band.className = 'band';
  host.append(stage, overlay, band);
  host.addEventListener('wheel', wheel, { passive: false });
  host.addEventListener('pointerdown', pointerDown);
  new ResizeObserver(() => { if (!placedByUser) fit(); else drawSelection(); }).observe(host);
}

// Parses the host's SVG text and keeps only what draws: no scripts, no
// event attributes, no foreign content.
function parse(text) {
  const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
  const root = doc.documentElement;
  if (!root || root.localName !== 'svg' || doc.querySelector('parsererror')) return null;
  for (const bad of root.querySelectorAll('script, foreignObject')) bad.remove();
  for (const el of [root, ...root.querySelectorAll('*')]) {
    for (const attr of [...el.attributes]) {
      const value = attr.value.trim().toLowerCase();
      if (attr.name.toLowerCase().startsWith('on') || value.startsWith('javascript:')) el.removeAttribute(attr.name);
    }
  }
  return document.importNode(root, true);
}

// Shows the document; an empty text shows none.
export function show(text) {
  shownText = text;
  previewing = false;
  stage.textContent = '';
  svg = text ? parse(text) : null;
  if (!svg) { drawSelection(); return; }
  const box = svg.viewBox.baseVal;
  const w = box && box.width ? box.width : parseFloat(svg.getAttribute('width')) || 600;
  const h = box && box.height ? box.height : parseFloat(svg.getAttribute('height')) || 600;
  svg.setAttribute('width', w);
  svg.setAttribute('height', h);
  svg.classList.add('page');
  stage.append(svg);
  if (!fitted) fit();
  apply();
}

// Drops a drag's preview that the host did not follow.
export function settle() {
  if (previewing) show(shownText);
}

export function setSelection(ids) {
  selected = ids.slice();
  if (selected.length) liveSelected = [];
  drawSelection();
}

function apply() {
  stage.style.transform = `translate(${view.x}px, ${view.y}px) scale(${view.zoom})`;
  onZoom(view.zoom);
  drawSelection();
}

// Fits the page and the art beyond it into the canvas.
export function fit() {
  if (!svg) return;
  const box = svg.viewBox.baseVal;
  const vx = box && box.width ? box.x : 0, vy = box && box.width ? box.y : 0;
  let x0 = 0, y0 = 0, x1 = +svg.getAttribute('width'), y1 = +svg.getAttribute('height');
  try {
    const art = svg.getBBox();
    if (art.width > 0 && art.height > 0) {
      x0 = Math.min(x0, art.x - vx); y0 = Math.min(y0, art.y - vy);
      x1 = Math.max(x1, art.x - vx + art.width); y1 = Math.max(y1, art.y - vy + art.height);
    }
  } catch { /* not laid out yet */ }
  const r = host.getBoundingClientRect();
  if (r.width < 10 || r.height < 10) return;
  view.zoom = Math.min((r.width - 48) / (x1 - x0), (r.height - 48) / (y1 - y0));
  view.x = (r.width - (x1 - x0) * view.zoom) / 2 - x0 * view.zoom;
  view.y = (r.height - (y1 - y0) * view.zoom) / 2 - y0 * view.zoom;
  fitted = true;
  placedByUser = false;
  apply();
}

// Zooms by `factor` about a point of the canvas (its centre by default).
export function zoomBy(factor, at) {
  const r = host.getBoundingClientRect();
  const p = at || { x: r.width / 2, y: r.height / 2 };
  const zoom = Math.min(64, Math.max(0.05, view.zoom * factor));
  placedByUser = true;
  view.x = p.x - (p.x - view.x) * (zoom / view.zoom);
  view.y = p.y - (p.y - view.y) * (zoom / view.zoom);
  view.zoom = zoom;
  apply();
}

function wheel(e) {
  e.preventDefault();
  const r = host.getBoundingClientRect();
  if (e.ctrlKey || e.metaKey || !e.shiftKey) zoomBy(Math.exp(-e.deltaY * 0.0015), { x: e.clientX - r.left, y: e.clientY - r.top });
  else { placedByUser = true; view.x -= e.deltaY; apply(); }
}

function isLayer(el) {
  return el.localName === 'g' && [...el.attributes].some((a) => (a.localName === 'groupmode' && a.value === 'layer') || a.localName === 'layer');
}

const VTG = 'urn:vertigon:host';
const isPlugin = (el) => el.getAttributeNS && el.getAttributeNS(VTG, 'kind') === 'plugin';

// The art ids a unit stands for: its own, or for a live object (which has
// none) those of its source art, which the host moves and regenerates from.
function sourceIds(plugin) {
  const edit = [...plugin.children].find((c) => c.getAttributeNS(VTG, 'part') === 'edit');
  const ids = [];
  const visit = (el) => { for (const c of el.children) { if (c.id) ids.push(c.id); else visit(c); } };
  if (edit) visit(edit);
  return ids;
}

function unitFrom(el) {
  if (isPlugin(el)) { const ids = sourceIds(el); return ids.length ? { el, ids, live: true } : null; }
  return el.id && el.localName !== 'title' ? { el, ids: [el.id] } : null;
}

// The selectable object under an element: the outermost live object or art
// with an id below its layer.
function unitOf(el) {
  const chain = [];
  for (let e = el; e && e !== svg && !isLayer(e); e = e.parentNode) chain.unshift(e);
  for (const e of chain) { const unit = unitFrom(e); if (unit) return unit; }
  return null;
}

// Every selectable object of the layers.
function units() {
  if (!svg) return [];
  const found = [];
  const visit = (el) => {
    for (const c of el.children) {
      if (isLayer(c)) continue;
      const unit = unitFrom(c);
      if (unit) found.push(unit);
      else visit(c);
    }
  };
  for (const layer of [...svg.querySelectorAll('g')].filter(isLayer)) visit(layer);
  return found;
}

const isSelected = (unit) => (unit.live ? liveSelected.includes(unit.ids[0]) : unit.ids.some((id) => selected.includes(id)));

// Selects `chosen` units (added to the selection when `add`): art through
// the host, live objects on the page.
function choose(chosen, add) {
  const live = chosen.filter((u) => u.live).map((u) => u.ids[0]);
  const ids = chosen.filter((u) => !u.live).flatMap((u) => u.ids);
  liveSelected = add ? [...new Set([...liveSelected, ...live])] : live;
  const wanted = add ? [...new Set([...selected, ...ids])] : ids;
  if (wanted.length !== selected.length || wanted.some((id) => !selected.includes(id))) send({ t: 'select', ids: wanted });
  drawSelection();
}

function drawSelection() {
  overlay.textContent = '';
  if (!svg) return;
  onCount(units().filter(isSelected).length);
  const base = host.getBoundingClientRect();
  for (const unit of units().filter(isSelected)) {
    const r = unit.el.getBoundingClientRect();
    const box = document.createElement('div');
    box.className = 'selection';
    Object.assign(box.style, { left: `${r.left - base.left - 3}px`, top: `${r.top - base.top - 3}px`, width: `${r.width + 6}px`, height: `${r.height + 6}px` });
    overlay.append(box);
  }
}

// A pointer position in the root's user units (x right, y down).
function userPoint(e) {
  const m = svg.getScreenCTM().inverse();
  return new DOMPoint(e.clientX, e.clientY).matrixTransform(m);
}

function pointerDown(e) {
  if (e.target.closest('.stage') === null && e.target !== host && e.target.closest('.overlay') === null) return;
  host.focus();
  const base = host.getBoundingClientRect();
  const start = { x: e.clientX, y: e.clientY };
  if (e.button === 1 || (e.button === 0 && e.altKey)) return pan(e, start);
  if (e.button !== 0 || !svg) return;
  const unit = unitOf(document.elementFromPoint(e.clientX, e.clientY));
  let moved = false;
  const origin = userPoint(e);
  const dragging = unit && (isSelected(unit) || !e.shiftKey);
  const moving = dragging ? (isSelected(unit) ? units().filter(isSelected) : [unit]) : [];
  host.setPointerCapture(e.pointerId);
  const move = (ev) => {
    if (!moved && Math.hypot(ev.clientX - start.x, ev.clientY - start.y) < 4) return;
    moved = true;
    if (dragging) {
      const p = userPoint(ev);
      for (const u of moving) u.el.style.translate = `${p.x - origin.x}px ${p.y - origin.y}px`;
      drawSelection();
    } else {
      const x0 = Math.min(start.x, ev.clientX) - base.left, y0 = Math.min(start.y, ev.clientY) - base.top;
      Object.assign(band.style, { display: 'block', left: `${x0}px`, top: `${y0}px`, width: `${Math.abs(ev.clientX - start.x)}px`, height: `${Math.abs(ev.clientY - start.y)}px` });
    }
  };
  const up = (ev) => {
    host.removeEventListener('pointermove', move);
    host.removeEventListener('pointerup', up);
    band.style.display = 'none';
    if (!moved) return click(unit, e.shiftKey);
    if (dragging) {
      previewing = true;
      const p = userPoint(ev);
      const ids = moving.flatMap((u) => u.ids);
      if (!isSelected(unit)) choose([unit], false);
      // Document points grow upward.
      send({ t: 'move', ids, dx: round(p.x - origin.x), dy: round(origin.y - p.y) });
    } else {
      const r = { l: Math.min(start.x, ev.clientX), t: Math.min(start.y, ev.clientY), r: Math.max(start.x, ev.clientX), b: Math.max(start.y, ev.clientY) };
      const hit = units().filter((u) => { const b = u.el.getBoundingClientRect(); return b.right >= r.l && b.left <= r.r && b.bottom >= r.t && b.top <= r.b; });
      choose(hit, e.shiftKey);
    }
  };
  host.addEventListener('pointermove', move);
  host.addEventListener('pointerup', up);
}

function round(v) {
  return Math.round(v * 1000) / 1000;
}

function click(unit, shift) {
  if (!unit) {
    if (!shift) choose([], false);
    else onNote('Nothing here to select');
    return;
  }
  if (shift && isSelected(unit)) {
    liveSelected = liveSelected.filter((id) => id !== unit.ids[0]);
    const rest = selected.filter((id) => !unit.ids.includes(id));
    if (rest.length !== selected.length) send({ t: 'select', ids: rest });
    drawSelection();
  } else {
    choose([unit], shift);
  }
}

function pan(e, start) {
  const from = { x: view.x, y: view.y };
  placedByUser = true;
  host.setPointerCapture(e.pointerId);
  host.classList.add('panning');
  const move = (ev) => { view.x = from.x + ev.clientX - start.x; view.y = from.y + ev.clientY - start.y; apply(); };
  const up = () => { host.classList.remove('panning'); host.removeEventListener('pointermove', move); host.removeEventListener('pointerup', up); };
  host.addEventListener('pointermove', move);
  host.addEventListener('pointerup', up);
}
