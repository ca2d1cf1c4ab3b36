// Menus: the menu bar (the host's File and Edit, then the plug-in's menus as
// the host registered them) and the pop-up menus of panels and dialogs.
import { label } from './windows.js';

let bar;
let openMenu = null;

export function init(element) {
  bar = element;
  document.addEventListener('pointerdown', (e) => {
    if (openMenu && !e.target.closest('.menu, .popup')) close();
  });
  document.addEventListener('keydown', (e) => { if (e.key === 'Escape' && openMenu) close(); });
}

function close() {
  if (openMenu) openMenu.classList.remove('open');
  openMenu = null;
}

// A list of items: {text, enabled, checked, separator, items, run}.
function list(items) {
  const ul = document.createElement('ul');
  ul.className = 'drop';
  ul.setAttribute('role', 'menu');
  for (const item of items) {
    const li = document.createElement('li');
    if (item.separator || item.text === '-') {
      li.className = 'sep';
      ul.append(li);
      continue;
    }
    li.setAttribute('role', 'menuitem');
    li.tabIndex = -1;
    const text = document.createElement('span');
    text.textContent = label(item.text);
    li.append(text);
    if (item.hint) {
      const hint = document.createElement('kbd');
      hint.textContent = item.hint;
      li.append(hint);
    }
    li.classList.toggle('checked', !!item.checked);
    li.classList.toggle('disabled', item.enabled === false);
    if (item.items) {
      li.classList.add('sub');
      li.append(list(item.items));
    } else if (item.enabled !== false) {
      li.addEventListener('click', (e) => {
        e.stopPropagation();
        close();
        item.run();
      });
    }
    ul.append(li);
  }
  return ul;
}

// Draws the menu bar: `menus` is [{title, items}].
export function drawBar(menus) {
  const wasOpen = openMenu ? openMenu.dataset.title : null;
  bar.textContent = '';
  openMenu = null;
  for (const menu of menus) {
    const div = document.createElement('div');
    div.className = 'menu';
    div.dataset.title = menu.title;
    const button = document.createElement('button');
    button.textContent = menu.title;
    button.addEventListener('click', () => {
      const was = openMenu === div;
      close();
      if (!was) { div.classList.add('open'); openMenu = div; }
    });
    button.addEventListener('pointerenter', () => {
      if (openMenu && openMenu !== div) { close(); div.classList.add('open'); openMenu = div; }
    });
    div.append(button, list(menu.items));
    bar.append(div);
    if (menu.title === wasOpen) { div.classList.add('open'); openMenu = div; }
  }
}

// Shows a pop-up menu at a page point; `done(item)` gets the chosen item or
// null when it was dismissed.
export function popup(items, x, y, done) {
  close();
  const div = document.createElement('div');
  div.className = 'popup open';
  const ul = list(items.map((item) => ({ ...item, run: () => { div.remove(); done(item); } })));
  div.append(ul);
  document.body.append(div);
  const r = ul.getBoundingClientRect();
  div.style.left = `${Math.max(4, Math.min(x, innerWidth - r.width - 8))}px`;
  div.style.top = `${Math.max(4, Math.min(y, innerHeight - r.height - 8))}px`;
  const outside = (e) => {
    if (div.contains(e.target)) return;
    document.removeEventListener('pointerdown', outside, true);
    div.remove();
    done(null);
  };
  setTimeout(() => document.addEventListener('pointerdown', outside, true));
  return div;
}
