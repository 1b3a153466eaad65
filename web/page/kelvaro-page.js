// Starts Kelvaro in the page's screen element and says in the page when it has ended or could
// not start: the page is never left blank.
"use strict";

// Set once the page says that Kelvaro has ended or failed, which nothing later overwrites.
let finished = false;

function showStatus(text, withRestart) {
  finished = true;
  const screen = document.getElementById("screen");
  screen.replaceChildren();
  screen.style.display = "none";
  const status = document.getElementById("status");
  status.textContent = (text.endsWith(".") ? text : text + ".") + " ";
  if (withRestart) {
    const again = document.createElement("a");
    again.href = "./";
    again.textContent = "Start it again";
    again.id = "start-again";
    status.append(again, ".");
  }
}

document.addEventListener("kelvaro-ended", () => showStatus("Kelvaro has ended.", true));
document.addEventListener("kelvaro-failed", (event) =>
  showStatus("Kelvaro could not start: " + event.detail, true));

window.addEventListener("load", async () => {
  const status = document.getElementById("status");
  if (typeof WebAssembly !== "object" || typeof qtLoad !== "function") {
    status.textContent = "Kelvaro needs a browser that runs WebAssembly.";
    return;
  }
  try {
    await qtLoad({
      qt: {
        containerElements: [document.getElementById("screen")],
        entryFunction: window.kelvaro_entry,
        onLoaded: () => {
          if (!finished) status.textContent = "";
        },
        onExit: (exit) => {
          if (finished)
            return;
          if (exit.crashed)
            showStatus("Kelvaro stopped: " + exit.text, true);
          else
            showStatus("Kelvaro has ended.", true);
        },
      },
    });
  } catch (error) {
    showStatus("Kelvaro could not start: " + error, true);
  }
});
