// Tells the demo platform what this page saw (GET /_log lists the reports), so that a test
// reads a page's behaviour from the server: what window.external offers, the page's size and
// where its controls lie, and each thing that happened (right clicks, keys, the page's own). A report goes out before the page goes
// on (a synchronous request), so none is lost to a navigation or a window that closes next.
(function () {
  "use strict";

  // The members the client may give window.external.
  var clientMembers = ["JsCallClient", "getGsName", "getNewMsg", "Ro360Zedo"];

  function report(event, fields) {
    var query = new URLSearchParams();
    query.set("event", event);
    query.set("page", location.pathname);
    query.set("url", location.href);
    query.set("frame", window === window.top ? "top" : "sub");
    Object.keys(fields || {}).forEach(function (name) {
      query.set(name, String(fields[name]));
    });
    try {
      var request = new XMLHttpRequest();
      request.open("GET", "/report?" + query.toString(), false);
      request.send();
    } catch (error) {
      // Without its platform the page works all the same.
    }
  }

  // "none", or the type of window.external followed by the client's members it has.
  function external() {
    var seen = window.external;
    if (seen === undefined || seen === null) return "none";
    var members = clientMembers.filter(function (name) {
      try {
        return typeof seen[name] === "function";
      } catch (error) {
        return false;
      }
    });
    return [typeof seen].concat(members).join(" ");
  }

  // "left,top,width,height" of an element in this page's viewport, whole pixels.
  function placeOf(id) {
    var element = document.getElementById(id);
    if (!element) return "";
    var box = element.getBoundingClientRect();
    return [box.left, box.top, box.width, box.height].map(Math.round).join(",");
  }

  // The page's size and where the controls it names lie (data-report-places on <body>).
  function layout() {
    var fields = {width: window.innerWidth, height: window.innerHeight};
    var places = (document.body && document.body.getAttribute("data-report-places")) || "";
    places.split(" ").filter(Boolean).forEach(function (id) {
      fields["place_" + id] = placeOf(id);
    });
    return fields;
  }

  window.demoReport = report;

  window.addEventListener("load", function () {
    var fields = layout();
    fields.external = external();
    fields.ua = navigator.userAgent;
    report("load", fields);
  });
  window.addEventListener("resize", function () {
    report("resize", layout());
  });
  document.addEventListener("contextmenu", function (event) {
    report("contextmenu", {x: event.clientX, y: event.clientY});
  });
  document.addEventListener("keydown", function (event) {
    report("keydown", {key: event.key, ctrl: event.ctrlKey, shift: event.shiftKey});
  });
})();
