// SPDX-License-Identifier: MIT
// The web build's figures for bench/README.md: the time from page load to the start screen's
// first frame, and the frame times (--profile) of scenes' demos played in the page's window
// mode on headless Chromium's software WebGL. Serve build/web/site first (scripts/web), then:
//   NODE_PATH=build/web/npm/node_modules node bench/web_frames.cjs http://127.0.0.1:8080/ 1 7 ants
'use strict';
const puppeteer = require('puppeteer-core');

(async () => {
  const [base, ...scenes] = process.argv.slice(2);
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          args, headless: true, protocolTimeout: 600000});
  const open = async (query) => {
    const page = await browser.newPage();
    await page.setViewport({width: 720, height: 1280});
    await page.goto(base + query);
    return page;
  };
  const wait = async (page, fn) => {
    while (!(await page.evaluate(fn).catch(() => false))) await new Promise((r) => setTimeout(r, 20));
  };
  for (let i = 0; i < 3; ++i) {
    const page = await open('');
    await wait(page, () => window.onescreen && onescreen.started && onescreen.scene().frame >= 1);
    const ms = await page.evaluate(() => performance.now());
    console.log(`page load to "0" drawn: ${ms.toFixed(0)} ms`);
    await page.close();
  }
  for (const scene of scenes) {
    const page = await open(`?scene=${scene}&input=${scene}&profile=1`);
    // Frames the page gets through per second of wall time, the software raster included
    // (the profile's render figure is only the time to issue the drawing).
    await wait(page, () => window.onescreen && onescreen.started && onescreen.scene().frame > 30);
    const rate = await page.evaluate(async () => {
      const f0 = onescreen.scene().frame, t0 = performance.now();
      await new Promise((r) => setTimeout(r, 3000));
      return ((onescreen.scene().frame - f0) * 1000) / (performance.now() - t0);
    });
    console.log(`scene "${scene}": ${rate.toFixed(1)} frames a second in the page`);
    await wait(page, () => window.onescreen && onescreen.ended);
    const log = await page.evaluate(() => onescreen.log.join('\n'));
    console.log(`scene "${scene}":\n${log}`);
    await page.close();
  }
  await browser.close();
})();
