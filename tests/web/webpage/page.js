// In-page helpers of the browser tests, installed as window.kelvaroProbe. They look at what Qt for
// WebAssembly puts in the page from outside, as the document shows it: Qt's windows live in
// shadow roots, each one's content a canvas, its frame (caption, buttons) plain elements around
// it. Every function returns plain data, so that any WebDriver can carry it back.
(() => {
  if (window.kelvaroProbe) return;

  // Every element of the document, those inside open shadow roots included.
  function allElements() {
    const found = [];
    const walk = (root) => {
      for (const element of root.querySelectorAll("*")) {
        found.push(element);
        if (element.shadowRoot) walk(element.shadowRoot);
      }
    };
    walk(document);
    return found;
  }

  function shown(element) {
    if (!element.getClientRects().length) return false;
    const style = getComputedStyle(element);
    return style.visibility !== "hidden" && style.display !== "none" && style.opacity !== "0";
  }

  function pageRect(element) {
    const box = element.getBoundingClientRect();
    return [box.left + scrollX, box.top + scrollY, box.width, box.height];
  }

  // The program's window is the largest shown canvas: its client area.
  function windowCanvas() {
    const canvases = allElements().filter((e) => e.localName === "canvas" && shown(e));
    canvases.sort((a, b) => b.width * b.height - a.width * a.height);
    return canvases[0] || null;
  }

  // The window's frame: the nearest ancestor of the canvas (across shadow roots) that also
  // holds the caption, above the canvas.
  function frameOf(canvas) {
    let at = canvas;
    while (at) {
      at = at.parentElement || (at.parentNode && at.parentNode.host) || null;
      const top = canvas.getBoundingClientRect().top;
      const isCaption = (e) => e.textContent.trim() === "Kelvaro" && !e.children.length
                               && shown(e) && e.getBoundingClientRect().bottom <= top + 1;
      if (at && [...at.querySelectorAll("*")].some(isCaption)) {
        return at;
      }
    }
    return null;
  }

  function describe(element) {
    return {
      tag: element.localName,
      classes: element.getAttribute("class") || "",
      label: element.getAttribute("aria-label") || element.getAttribute("title") || "",
      text: element.textContent.trim(),
      rect: pageRect(element),
    };
  }

  // Page-wide events that the timing checks read: pointer presses as the document first sees
  // them, and changes of watched parts of the canvas, each with performance.now().
  const events = [];
  document.addEventListener("pointerdown", (event) => {
    events.push({ what: "press", kind: event.pointerType, at: performance.now() });
  }, true);
  const watched = {};
  function sampleOf(canvas, rect) {
    const scale = canvas.width / canvas.getBoundingClientRect().width;
    const [x, y, width, height] = rect.map((v) => Math.round(v * scale));
    const data = canvas.getContext("2d").getImageData(x, y, width, height).data;
    let hash = 0;
    for (let i = 0; i < data.length; i += 4) {
      hash = (Math.imul(hash, 31) + data[i] * 65536 + data[i + 1] * 256 + data[i + 2]) | 0;
    }
    return hash;
  }
  function watch() {
    const canvas = windowCanvas();
    if (canvas) {
      for (const [name, entry] of Object.entries(watched)) {
        const sample = sampleOf(canvas, entry.rect);
        if (sample !== entry.last) {
          entry.last = sample;
          events.push({ what: name, at: performance.now() });
        }
      }
    }
    requestAnimationFrame(watch);
  }
  requestAnimationFrame(watch);

  window.kelvaroProbe = {
    // The client area in page pixels, the canvas's own size, the caption and the frame's
    // shown buttons.
    window() {
      const canvas = windowCanvas();
      if (!canvas) return null;
      const frame = frameOf(canvas);
      const inFrame = frame ? [...frame.querySelectorAll("*")].filter(shown) : [];
      // The frame's caption and buttons stand above the client area; elements that Qt makes
      // for assistive technology lie over the client area, and so are not counted.
      const top = canvas.getBoundingClientRect().top;
      const above = inFrame.filter((e) => e.getBoundingClientRect().bottom <= top + 1);
      const captions = above.filter((e) => !e.children.length && e.textContent.trim());
      const caption = captions.find((e) => e.textContent.trim() === "Kelvaro");
      // Qt draws the frame's buttons as images in elements of class image-button, after the
      // caption; the one before it is the window's icon.
      const buttons = above.filter((e) => (e.localName === "button"
                                           || e.getAttribute("role") === "button"
                                           || e.classList.contains("image-button"))
                                          && caption
                                          && caption.compareDocumentPosition(e)
                                             & Node.DOCUMENT_POSITION_FOLLOWING);
      return {
        rect: pageRect(canvas),
        backing: [canvas.width, canvas.height],
        ratio: devicePixelRatio,
        captions: captions.map(describe),
        buttons: buttons.map((e) => ({ ...describe(e), last: !e.nextElementSibling })),
      };
    },

    // The canvas's pixels in a rectangle of client-area pixels, at the canvas's own
    // resolution, as base64 of RGB bytes.
    pixels(rect) {
      const canvas = windowCanvas();
      const scale = canvas.width / canvas.getBoundingClientRect().width;
      const [x, y, width, height] = rect.map((v) => Math.round(v * scale));
      const data = canvas.getContext("2d").getImageData(x, y, width, height).data;
      let text = "";
      for (let i = 0; i < data.length; i += 4) {
        text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      }
      return { width, height, rgb: btoa(text) };
    },

    // Starts recording changes of the named client-area rectangles, and forgets what was
    // recorded before.
    watch(rectangles) {
      const canvas = windowCanvas();
      events.length = 0;
      for (const key of Object.keys(watched)) delete watched[key];
      for (const [name, rect] of Object.entries(rectangles)) {
        watched[name] = { rect, last: sampleOf(canvas, rect) };
      }
      return performance.now();
    },
    events() {
      return events.slice();
    },

    // Qt for WebAssembly makes elements for assistive technology only once its own hidden
    // button for screen readers has been activated; whether it was there to activate.
    enableAccessibility() {
      const switchOn = allElements().find(
        (e) => e.localName === "button"
               && e.classList.contains("hidden-visually-read-by-screen-reader"));
      if (!switchOn) return false;
      switchOn.click();
      return true;
    },

    // The elements that Qt made for assistive technology inside its shadow roots, with their
    // texts: its labels are text areas, its buttons buttons, other widgets plain elements.
    accessible() {
      return allElements().filter((e) => e.getRootNode() !== document && !e.children.length
                                      && !["canvas", "img", "style"].includes(e.localName)
                                      && (e.value || e.textContent.trim()))
        .map((e) => ({ tag: e.localName, text: e.value || e.textContent.trim() }));
    },

    // What the page shows outside Qt's windows: its text and links and buttons.
    page() {
      const canvas = windowCanvas();
      return {
        canvas: Boolean(canvas),
        text: document.body ? document.body.innerText.trim() : "",
        controls: allElements().filter((e) => ["a", "button"].includes(e.localName) && shown(e))
          .map(describe),
      };
    },

    // Every address the page has fetched, itself included.
    fetched() {
      return [location.href, ...performance.getEntriesByType("resource").map((e) => e.name)];
    },

    policy() {
      const meta = document.querySelector('meta[http-equiv="Content-Security-Policy" i]');
      return meta ? meta.getAttribute("content") : "";
    },
  };
})();
