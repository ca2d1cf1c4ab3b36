// The studio end to end in Chromium, used as a person would: open a file,
// make Live Circle copies from the menu and panel, undo, redo, save, quit;
// then the recorded script, run by `vertigon run`, must save the same bytes.
// Exits 77 (skipped) when Chromium or the node modules are missing.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, copyFileSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';

const here = dirname(fileURLToPath(import.meta.url));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const program = process.env.VERTIGON;
const source = process.env.VTG_SOURCE_DIR || join(here, '..', '..');
const shot = process.env.STUDIO_SCREENSHOT; // where to keep a picture of the page

function skip(reason) {
  console.log(`studio browser test skipped: ${reason}`);
  process.exit(77);
}
if (!existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (apt-get install chromium)`);
if (!existsSync(join(here, 'node_modules', 'playwright-core'))) skip('no node_modules (npm ci in tests/studio)');
if (!program || !existsSync(program)) skip('VERTIGON does not name the built program');
const { chromium } = await import('playwright-core');

const work = mkdtempSync(join(tmpdir(), 'vtg-studio-'));
const env = { ...process.env, USERPROFILE: join(work, 'profile'), VTG_NO_LAUNCH: '1' };
copyFileSync(join(source, 'examples', 'star.svg'), join(work, 'star.svg'));

// Starts the studio and resolves to its page's address.
function startStudio() {
  const child = spawn(program, ['studio', 'star.svg', '--no-browser', '--record', 'session.vtg'], { cwd: work, env, stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const address = new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/(http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32})/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`the studio ended (${code}) before serving: ${err}`)));
  });
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return { child, address, ended, stderr: () => err };
}

const studio = startStudio();
let context;
let failed = false;
try {
  const address = await studio.address;
  context = await chromium.launchPersistentContext(join(work, 'chromium'), {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 1280, height: 800 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => { console.error(`page error: ${e.message}`); failed = true; });
  await page.goto(address);
  const doc = page.locator('#canvas svg.page');
  await doc.waitFor();
  const paths = () => page.locator('#canvas svg.page path').count();
  const before = await paths();

  // Select the star by clicking it, then the plug-in's menu item.
  await page.locator('#canvas svg.page #star').click();
  await page.waitForFunction(() => document.querySelectorAll('#canvas .selection').length === 1);
  await page.getByRole('button', { name: 'Window' }).click();
  await page.locator('.menu.open li.sub').first().hover();
  await page.getByRole('menuitem', { name: 'Live サークル' }).click();

  // The panel: six copies, applied.
  const panel = page.locator('.panel[data-panel="live"]');
  await panel.waitFor();
  const copies = panel.locator('[data-id="1688"]');
  await copies.fill('6');
  await copies.press('Enter');
  await panel.locator('[data-id="1421"]').click();
  await page.waitForFunction((n) => document.querySelectorAll('#canvas svg.page path').length > n, before);
  const applied = await doc.innerHTML();
  assert.ok((await paths()) >= before + 6, 'the copies show on the canvas');

  // Undo and redo, by the keys and by the Edit menu.
  await page.locator('#canvas').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('Control+z');
  await page.waitForFunction((n) => document.querySelectorAll('#canvas svg.page path').length === n, before);
  await page.getByRole('button', { name: 'Edit' }).click();
  await page.getByRole('menuitem', { name: /^Redo/ }).click();
  await page.waitForFunction((n) => document.querySelectorAll('#canvas svg.page path').length > n, before);
  assert.equal(await doc.innerHTML(), applied, 'redo brings back the same drawing');

  // Drag the live object by its source: the host moves it, the copies follow.
  // A click on one of its copies selects the live object.
  const at = await page.evaluate(() => {
    const live = [...document.querySelectorAll('#canvas svg.page g')].find((g) => g.getAttributeNS('urn:vertigon:host', 'kind') === 'plugin');
    const copy = [...live.querySelectorAll('path')].map((p) => p.getBoundingClientRect()).find((r) => r.width > 0);
    return { x: copy.x + copy.width / 2, y: copy.y + copy.height / 2 };
  });
  await page.mouse.click(at.x, at.y);
  await page.locator('#canvas .selection').waitFor();
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.mouse.move(at.x + 30, at.y + 15, { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction((html) => document.querySelector('#canvas svg.page').innerHTML !== html, applied);

  // Save as a new file through the page's own file dialog.
  await page.keyboard.press('Control+Shift+S');
  const name = page.locator('.files .file-name');
  await name.fill('saved.svg');
  await page.locator('.files button.primary').click();
  await page.waitForFunction(() => !document.title.includes('•'));
  assert.ok(existsSync(join(work, 'saved.svg')), 'the file is saved where the dialog chose');
  if (shot) await page.screenshot({ path: shot });

  // Quit from the menu; the studio ends.
  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: /^Quit/ }).click();
  assert.equal(await studio.ended, 0, 'the studio ends well');

  // The recorded script replays to the same bytes.
  assert.match(readFileSync(join(work, 'session.vtg'), 'utf8'), /^move star -?\d/m, 'the drag moved the source');
  renameSync(join(work, 'saved.svg'), join(work, 'from-studio.svg'));
  const run = spawnSync(program, ['run', '--user-settings', 'session.vtg'], { cwd: work, env, encoding: 'utf8' });
  assert.equal(run.status, 0, `vertigon run of the recording: ${run.stderr}`);
  assert.ok(readFileSync(join(work, 'from-studio.svg')).equals(readFileSync(join(work, 'saved.svg'))), 'the replay saves the same bytes');
  console.log('studio browser test: open, panel, apply, undo, redo, save, replay: passed');
} catch (e) {
  failed = true;
  console.error(e);
  console.error(`studio's standard error:\n${studio.stderr()}`);
} finally {
  if (context) await context.close();
  if (studio.child.exitCode === null) studio.child.kill('SIGKILL');
  if (!failed) rmSync(work, { recursive: true, force: true });
  else console.error(`kept ${work}`);
}
process.exit(failed ? 1 : 0);
