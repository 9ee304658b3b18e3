// Plays the browser build in Debian's headless chromium, the way a player on a phone would: touch
// 开始游戏, walk with the on-screen joystick, strike a tree, open the backpack, look at the screen,
// then reload the page, touch 继续游戏 and check the backpack and the position came back from the
// browser's storage. Then the measuring route (?bench) and its figures.
//
//   node tests/web/browser-test.mjs [build-web dir]     (after scripts/build-web.sh)
//
// The page is served on 127.0.0.1 by scripts/serve-web.sh; chromium is found on PATH or in
// CHROMIUM. Screenshots go to build-web/test/. Prints "N passed, N failed" at the end.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const shots = path.join(webDir, 'test');
fs.mkdirSync(shots, { recursive: true });
const port = Number(process.env.LINYE_WEB_PORT || 8790);
const base = `http://127.0.0.1:${port}/linye.html`;
const VIEW = { width: 960, height: 540 };
// Where the touch layout puts its controls at 960x540 (the layout scales with the window).
const AT = {
  start: [480, 224], resume: [480, 292], joystick: [158, 382], attack: [840, 412], backpack: [803, 29],
  firstPickup: [825, 159], closeBackpack: [870, 78],
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) { ++passed; console.log(`通过：${what}`); }
  else { ++failed; console.log(`失败：${what}${detail ? '（' + detail + '）' : ''}`); }
  return ok;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('找不到 chromium：请安装 Debian 软件包 chromium，或用 CHROMIUM 指向浏览器');
}

async function startServer() {
  const server = spawn(path.join(root, 'scripts/serve-web.sh'), [String(port)], {
    env: { ...process.env, LINYE_WEB_OUT: webDir }, stdio: ['ignore', 'pipe', 'inherit'], detached: true,
  });
  for (let i = 0; i < 100; ++i) {
    try { if ((await fetch(base)).ok) return server; } catch { /* not up yet */ }
    await sleep(100);
  }
  throw new Error(`网页服务没有在 127.0.0.1:${port} 上启动`);
}

async function openBrowser(profile) {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist'];
  // Chromium refuses to start as root with its sandbox on; a normal user keeps the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile,
    protocolTimeout: 1800000 });
}

async function newPage(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...VIEW, hasTouch: true, isMobile: false, deviceScaleFactor: 1 },
    userAgent: await browser.userAgent() });
  page.on('pageerror', (e) => console.log('页面错误：' + e.message));
  page.on('error', (e) => console.log('页面崩溃：' + e.message));
  return page;
}

// Lines the game printed since the page loaded.
const lines = (page) => page.evaluate(() => window.linyeLog.slice());
async function waitForLine(page, text, timeout = 90000, from = 0) {
  await page.waitForFunction((t, f) => window.linyeLog.slice(f).some((l) => l.includes(t)),
    { timeout, polling: 100 }, text, from);
}
const lineCount = (page) => page.evaluate(() => window.linyeLog.length);
const tap = (page, [x, y]) => page.touchscreen.tap(x, y);
const readSave = (page, name) => page.evaluate((n) => {
  try { return FS.readFile('/存档/' + n, { encoding: 'utf8' }); } catch { return null; }
}, name);

// The page as the browser hides it (the player switches away): the game saves and the page copies
// its files to IndexedDB. Waits for that copy to finish.
async function hidePage(page) {
  const before = await page.evaluate(() => window.linyeSyncs || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((b) => (window.linyeSyncs || 0) > b, { timeout: 30000 }, before);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// How the screen looks, measured in the page from a screenshot: the share of near-black pixels,
// how many distinct colours, and the colour at a few points.
async function screenStats(page, file, points) {
  const png = await page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(file, Buffer.from(png, 'base64'));
  return page.evaluate(async (data, pts) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let dark = 0;
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] + px[i + 1] + px[i + 2] < 40) ++dark;
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
    }
    const at = pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
    return { dark: dark / (px.length / 4), colours: colours.size, at };
  }, png, points);
}

function position(text) {
  const j = JSON.parse(text);
  const p = j.位置 || j.玩家位置 || j;
  return [Number(p.x), Number(p.y), Number(p.z)];
}
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

async function playAndReload(browser) {
  let page = await newPage(browser);
  const loadStart = Date.now();
  await page.goto(`${base}?verbose&touch=1&seed=1`);
  await waitForLine(page, '场景已加载：菜单场景');
  check(true, `页面载入并显示菜单（${((Date.now() - loadStart) / 1000).toFixed(1)} 秒）`);
  const gl = (await lines(page)).find((l) => l.includes('图形：')) || '';
  check(/WebGL 2/.test(gl), '图形是 WebGL 2（OpenGL ES 3.0）', gl);

  await sleep(500);
  await tap(page, AT.start);
  await waitForLine(page, '场景已加载：游戏场景');
  check((await lines(page)).some((l) => l.includes('新游戏')), '点“开始游戏”开始新游戏');
  await sleep(1500);
  await hidePage(page);
  const startPos = position(await readSave(page, '玩家位置.json'));

  // Walk forward with the joystick in short strokes, swinging after each, until a swing lands on
  // a tree ("攻击 … 造成 …" names what it hit).
  const [jx, jy] = AT.joystick;
  let struck = null;
  for (let stroke = 0; stroke < 16 && !struck; ++stroke) {
    await page.touchscreen.touchStart(jx, jy);
    for (let i = 1; i <= 6; ++i) { await page.touchscreen.touchMove(jx, jy - 10 * i); await sleep(15); }
    await sleep(350);
    await page.touchscreen.touchEnd();
    await sleep(150);
    const from = await lineCount(page);
    await tap(page, AT.attack);
    await sleep(700);
    struck = (await page.evaluate((f) => window.linyeLog.slice(f), from))
      .find((l) => /攻击 .*造成/.test(l) && /树/.test(l)) || null;
  }
  check((await lines(page)).some((l) => l.includes('执行攻击')), '攻击按钮挥动了武器');
  check(struck !== null, '摇杆走到树旁，攻击打中了树', '16 次都没打中树');
  if (struck) console.log('  ' + struck);
  // A few more strikes: the tree may fall and drop wood.
  for (let i = 0; struck && i < 12; ++i) { await tap(page, AT.attack); await sleep(600); }

  const hud = await screenStats(page, path.join(shots, '触屏-游戏中.png'), [[140, 18], [480, 270]]);
  check(hud.dark < 0.5 && hud.colours > 200, '画面不是黑的也不是空的',
    `暗像素 ${(hud.dark * 100).toFixed(1)}%，颜色 ${hud.colours}`);
  const [r, g, b] = hud.at[0];
  check(r > 150 && g < 90 && b < 90, '血条（HUD）在画面上', `(140,18) 的颜色 ${hud.at[0]}`);

  // The felled tree's wood shows in the pick-up list on the right; its first row takes it.
  const beforePick = await lineCount(page);
  await tap(page, AT.firstPickup);
  await sleep(800);
  const picked = (await page.evaluate((f) => window.linyeLog.slice(f), beforePick)).find((l) => l.includes('拾取 '));
  check(picked !== undefined, '砍倒的树掉下东西，点右侧的按钮拾取');
  if (picked) console.log('  ' + picked);

  await tap(page, AT.backpack);
  await sleep(1500);
  const bag = await screenStats(page, path.join(shots, '触屏-背包.png'), [[480, 270]]);
  check(bag.colours > 100 && JSON.stringify(bag.at) !== JSON.stringify(hud.at.slice(1)),
    '点“背包”打开背包面板', `中心颜色 ${bag.at[0]}`);
  await tap(page, AT.closeBackpack);
  await sleep(800);

  await hidePage(page);
  const bagBefore = await readSave(page, '背包数据.json');
  const posBefore = position(await readSave(page, '玩家位置.json'));
  check(distance(startPos, posBefore) > 1, '玩家离开了出生点');
  console.log(`  走了 ${distance(startPos, posBefore).toFixed(2)} 米`);

  // Reload: everything in memory is gone; only IndexedDB remains.
  await page.reload();
  await waitForLine(page, '场景已加载：菜单场景');
  const kept = await readSave(page, '背包数据.json');
  check(kept === bagBefore, '重新载入后浏览器存储里的背包与离开前一致');
  await sleep(500);
  await tap(page, AT.resume);
  await waitForLine(page, '场景已加载：游戏场景');
  check(!(await lines(page)).some((l) => l.includes('新游戏')), '点“继续游戏”读回存档（没有开始新游戏）');
  await sleep(1500);
  await hidePage(page);
  const posAfter = position(await readSave(page, '玩家位置.json'));
  check(distance(posAfter, posBefore) < 0.5, '继续游戏后玩家回到离开时的位置',
    `离开时 ${posBefore.map((v) => v.toFixed(2))}，回来后 ${posAfter.map((v) => v.toFixed(2))}`);
  const bagAfter = await readSave(page, '背包数据.json');
  check(bagAfter === bagBefore, '继续游戏后背包与离开时一致');
  if (picked) check(/拾取/.test(picked) && bagAfter.includes(picked.split(' ')[2]), '拾取的东西在读回的背包里',
    picked);
  await page.close();
}

async function bench(browser) {
  // Keys and mouse, at the size of the play test: the software rasteriser of a headless browser is
  // slow, and the route runs some 3,300 frames.
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  page.on('pageerror', (e) => console.log('页面错误：' + e.message));
  page.on('error', (e) => console.log('页面崩溃：' + e.message));
  // FrameBench prints one line a phase: "性能 阶段：N 帧，毫秒：逻辑 p50 … 渲染 … 合计 …".
  const figures = [];
  const t0 = Date.now();
  page.on('console', (m) => {
    const t = m.text();
    if (!t.startsWith('性能 ')) return;
    figures.push(t);
    console.log(`  ${((Date.now() - t0) / 1000).toFixed(0)} 秒  ${t}`);
  });
  console.log(`--bench 路线（浏览器，${VIEW.width}x${VIEW.height}）：`);
  await page.goto(`${base}?bench&mute&touch=0`);
  const limit = Number(process.env.LINYE_WEB_BENCH_SECONDS || 1500) * 1000;
  // The route ends the game after its last phase (返回提示); without --verbose the page prints
  // only the figures, so their count says when it is done.
  try {
    while (figures.length < 10 && Date.now() - t0 < limit) await sleep(500);
  } finally {
    check(figures.length >= 10, '浏览器里跑完 --bench 路线并打印每个阶段的数字',
      `${figures.length} 个阶段，${((Date.now() - t0) / 1000).toFixed(0)} 秒`);
    await page.close();
  }
}

const server = await startServer();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'linye-chromium-'));
const browser = await openBrowser(profile);
try {
  if (!process.env.LINYE_WEB_ONLY_BENCH) await playAndReload(browser);
  if (!process.env.LINYE_WEB_NO_BENCH) await bench(browser);
} catch (e) {
  check(false, '浏览器测试没有跑完', e.stack || e.message);
} finally {
  await browser.close();
  process.kill(-server.pid);
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
