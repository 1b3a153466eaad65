// Drives Firefox for the page's Python checks: puppeteer-core starts the browser given by path,
// headless, over WebDriver BiDi, and this program carries out one JSON command per line of its
// standard input, answering each with one JSON line: {"value": ...} or {"error": "..."}.
//   node firefox_bridge.mjs FIREFOX RATIO NODE_MODULES
import { createRequire } from "node:module";
import path from "node:path";
import readline from "node:readline";

const [browserPath, ratioText, nodeModules] = process.argv.slice(2);
const require = createRequire(path.join(nodeModules, "noop.js"));
const puppeteer = require("puppeteer-core");
const ratio = Number(ratioText);

let browser = null;
let page = null;
const requests = [];
const consoleErrors = [];

const operations = {
  async ready() {
    browser = await puppeteer.launch({
      browser: "firefox",
      protocol: "webDriverBiDi",
      executablePath: browserPath,
      headless: true,
      // Device pixels per CSS pixel: how Firefox is given a ratio other than the screen's.
      extraPrefsFirefox: { "layout.css.devPixelsPerPx": String(ratio) },
    });
    page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width: 800, height: 600 });
    page.on("request", (request) => requests.push(request.url()));
    page.on("console", (message) => {
      if (message.type() === "error") consoleErrors.push(message.text());
    });
    page.on("pageerror", (error) => consoleErrors.push(String(error)));
  },
  async open({ url }) {
    await page.goto(url, { waitUntil: "load" });
  },
  async evaluate({ expression }) {
    const value = await page.evaluate(`(async () => (${expression}))()`);
    return value === undefined ? null : value;
  },
  async move({ x, y }) {
    await page.mouse.move(x, y);
  },
  async press({ x, y }) {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await new Promise((resolve) => setTimeout(resolve, 50));
    await page.mouse.up();
  },
  async tap({ x, y }) {
    await page.touchscreen.tap(x, y);
  },
  async screenshot() {
    return await page.screenshot({ encoding: "base64" });
  },
  async requests() {
    return requests.slice();
  },
  async console_errors() {
    return consoleErrors.slice();
  },
  async quit() {
    if (browser) await browser.close();
    browser = null;
  },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const command = JSON.parse(line);
  let answer;
  try {
    answer = { value: (await operations[command.op](command)) ?? null };
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
  if (command.op === "quit") break;
}
if (browser) await browser.close();
