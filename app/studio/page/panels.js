// The host's panels in the dock: a card per open panel with its title, its
// menu (the "☰" button) and its window tree.
import { send } from './connection.js';
import * as menus from './menus.js';
import * as windows from './windows.js';

const cards = new Map();

// Draws the open panels into the dock; returns how many are open.
export function draw(dock, panels) {
  const names = new Set();
  for (const panel of panels) {
    names.add(panel.name);
    let card = cards.get(panel.name);
    if (!card) {
      card = document.createElement('section');
      card.className = 'panel';
      card.dataset.panel = panel.name;
      const head = document.createElement('header');
      const title = document.createElement('h2');
      const more = document.createElement('button');
      more.className = 'flyout';
      more.title = 'Panel menu';
      more.textContent = '☰';
      more.addEventListener('click', () => {
        const r = more.getBoundingClientRect();
        const items = (card.flyout || []).map((item, i) => ({ ...item, item: i + 1 }));
        menus.popup(items, r.left, r.bottom + 2, (item) => { if (item) send({ t: 'flyout', panel: panel.name, item: item.item }); });
      });
      head.append(title, more);
      const body = document.createElement('div');
      body.className = 'panel-body';
      card.append(head, body);
      dock.append(card);
      cards.set(panel.name, card);
    }
    card.flyout = panel.flyout;
    card.querySelector('h2').textContent = panel.title;
    card.querySelector('.flyout').hidden = !panel.flyout.length;
    const body = card.querySelector('.panel-body');
    const element = windows.drawTree(panel.window);
    if (body.firstChild !== element) { body.textContent = ''; body.append(element); }
  }
  for (const [name, card] of cards) if (!names.has(name)) { card.remove(); cards.delete(name); }
  return cards.size;
}
