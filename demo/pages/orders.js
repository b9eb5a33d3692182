// Follows the orders the demo platform holds for this page (POST /_orders fills them, from a
// test or by hand): each order is a call of a window.external member with the order's
// arguments, as they stand in its JSON (strings stay strings, numbers numbers), made at once or
// after its delay. The page reports each call before making it, since a call may end the
// window, and reports again when the call throws (a member the client does not offer).
(function () {
  "use strict";

  // A held request brings the next order; after a failure the page asks again a little later.
  var kRetryMs = 1000;

  function describe(args) {
    return args.map(function (value) {
      return typeof value === "string" ? '"' + value + '"' : String(value);
    }).join(", ");
  }

  function call(order, show) {
    var external = window.external;
    var args = Array.isArray(order.args) ? order.args : [];
    var member = external ? typeof external[order.call] : "none";
    var fields = {call: order.call, args: JSON.stringify(args), member: member,
                  tag: order.tag || ""};
    show(order.call + "(" + describe(args) + ")");
    demoReport("order", fields);
    try {
      external[order.call].apply(external, args);
    } catch (error) {
      fields.error = String(error);
      demoReport("order-failed", fields);
    }
  }

  // `show` puts a line about each call where the person watching the page sees it.
  function follow(page, show) {
    fetch("/orders?page=" + encodeURIComponent(page), {cache: "no-store"})
      .then(function (response) {
        return response.status === 200 ? response.json() : null;
      })
      .then(function (order) {
        if (order && order.delay > 0) {
          setTimeout(call, order.delay, order, show);
        } else if (order) {
          call(order, show);
        }
        follow(page, show);
      }, function () {
        setTimeout(follow, kRetryMs, page, show);
      });
  }

  window.demoFollowOrders = follow;
})();
