// Tells the app which website the focused window's active tab shows, through the native host
// "org.ombrel.browser_host". Only the scheme and the host ever leave the browser, only for
// http(s) pages, and nothing at all about a private window's tabs.
"use strict";

const api = globalThis.browser ?? globalThis.chrome;
const HOST = "org.ombrel.browser_host";
const RECONNECT_MS = 5000;
const NO_WINDOW = api.windows.WINDOW_ID_NONE;

let port = null;
let reconnectTimer = null;
let lastSent = null;

function family() {
  if (typeof globalThis.browser !== "undefined" && api.runtime.getBrowserInfo) return "firefox";
  const brands = globalThis.navigator?.userAgentData?.brands ?? [];
  return brands.some((b) => b.brand === "Google Chrome") ? "chrome" : "chromium";
}

function connect() {
  if (port) return port;
  try {
    port = api.runtime.connectNative(HOST);
  } catch (error) {
    port = null;
    scheduleReconnect();
    return null;
  }
  lastSent = null;
  port.onDisconnect.addListener(() => {
    // Reading lastError marks it handled (the host is missing, or the app went away).
    void api.runtime.lastError;
    port = null;
    scheduleReconnect();
  });
  return port;
}

function scheduleReconnect() {
  if (reconnectTimer !== null) return;
  reconnectTimer = setTimeout(() => {
    reconnectTimer = null;
    if (connect()) void report();
  }, RECONNECT_MS);
}

// What may be said about the focused window's active tab.
function describe(win, tab) {
  if (!win || win.id === NO_WINDOW || !win.focused) return { focused: false };
  if (win.incognito) return { focused: true };
  if (!tab || tab.incognito) return { focused: true };
  const address = tab.url || tab.pendingUrl;
  if (address === undefined) return { focused: true, denied: true };
  let url;
  try {
    url = new URL(address);
  } catch (error) {
    return { focused: true };
  }
  if ((url.protocol !== "http:" && url.protocol !== "https:") || !url.hostname)
    return { focused: true };
  return { focused: true, scheme: url.protocol.slice(0, -1), host: url.hostname };
}

async function current(focusedWindowId) {
  let win = null;
  try {
    win =
      focusedWindowId === undefined
        ? await api.windows.getLastFocused({ populate: false })
        : focusedWindowId === NO_WINDOW
        ? null
        : await api.windows.get(focusedWindowId, { populate: false });
  } catch (error) {
    win = null;
  }
  if (!win || !win.focused || win.incognito) return describe(win, null);
  let tab = null;
  try {
    [tab] = await api.tabs.query({ active: true, windowId: win.id });
  } catch (error) {
    tab = null;
  }
  return describe(win, tab);
}

async function report(focusedWindowId) {
  const message = { ...(await current(focusedWindowId)), browser: family() };
  const text = JSON.stringify(message);
  const target = connect();
  if (!target || text === lastSent) return;
  try {
    target.postMessage(message);
    lastSent = text;
  } catch (error) {
    port = null;
    scheduleReconnect();
  }
}

api.tabs.onActivated.addListener(() => void report());
api.tabs.onUpdated.addListener((tabId, change, tab) => {
  if (change.url !== undefined && tab.active) void report();
});
api.windows.onFocusChanged.addListener((windowId) => void report(windowId));
api.runtime.onStartup?.addListener(() => void report());
api.runtime.onInstalled?.addListener(() => void report());
void report();
