// The timeline page's self-test, which tests/sim/report/html_test.sh adds to a
// page (tools/timeline-hook.sh) after the page's own script: hovers every
// drawn mark and checks what the details show (and notes the times they
// write past a minute), zooms and pans with the wheel
// and a drag, opens a bundle of the engine's messages and folds it again,
// checks that the axis ticks stand on moments where something happened, then
// hides and shows the most frequent message name; it writes what it found on
// #summary.
'use strict';
{
  const summary = $('summary');
  const all = (selector) => Array.from(plot.querySelectorAll(selector));
  // Arrows, and the messages inside the engine's bundles.
  const drawnMessages = () =>
      all('.m-msg').length + all('.m-engine').reduce((n, el) => n + Number(el.getAttribute('data-count')), 0);

  let checked = 0;
  let ok = 0;
  const lateTimes = [];  // "i=time" as the details of event i past a minute write its time
  for (const el of all('[data-i],[data-t],[data-x],[data-b],[data-g]')) {
    checked++;
    const r = el.getBoundingClientRect();
    el.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: r.left + 1, clientY: r.top + 1}));
    const shownText = tip.hidden ? '' : tip.textContent;
    let expected;
    if (el.hasAttribute('data-i'))
      expected = [TRACE[+el.getAttribute('data-i')].text];
    else if (el.hasAttribute('data-t'))
      expected = [model.visTimers[+el.getAttribute('data-t')].start.e.text];
    else if (el.hasAttribute('data-x'))
      expected = [expectationLine(model.exps[+el.getAttribute('data-x')].e)];
    else if (el.hasAttribute('data-g'))
      expected = model.bundles[+el.getAttribute('data-g')].members.slice(0, 30).map((m) => m.e.text);
    else
      expected = ['marks at'];
    if (expected.every((text) => shownText.includes(text))) ok++;
    if (el.hasAttribute('data-i') && TRACE[+el.getAttribute('data-i')].t > 60000 && !tip.hidden)
      lateTimes.push(el.getAttribute('data-i') + '=' + tip.querySelector('.when').textContent);
    hideTip();
  }
  summary.setAttribute('data-hover-checked', String(checked));
  summary.setAttribute('data-hover-late', lateTimes.join(';'));
  summary.setAttribute('data-hover-ok', String(ok));

  // A click opens the first bundle of the engine's messages into arrows.
  const engine = plot.querySelector('.m-engine');
  if (engine) {
    const count = Number(engine.getAttribute('data-count'));
    const arrows = all('.m-msg').length;
    const bundles = all('.m-engine').length;
    engine.dispatchEvent(new MouseEvent('click', {bubbles: true}));
    const opened = all('.m-msg').length - arrows === count && all('.m-engine').length === bundles - 1;
    window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}));
    const folded = all('.m-msg').length === arrows && all('.m-engine').length === bundles;
    summary.setAttribute('data-open-ok', String(opened && folded ? 1 : 0));
  }

  // Gestures reach the view through d3-zoom: a wheel turn zooms, shift+wheel
  // and a drag pan.
  {
    const area = $('timeline');
    const r = plot.getBoundingClientRect();
    const at = {bubbles: true, cancelable: true, view: window, clientX: r.left + 700, clientY: r.top + 30};
    fit();
    const k = view.k;
    area.dispatchEvent(new WheelEvent('wheel', Object.assign({deltaY: 300}, at)));
    const zoomed = view.k < k;
    fit();
    let u0 = view.u0;
    area.dispatchEvent(new WheelEvent('wheel', Object.assign({deltaY: 100, shiftKey: true}, at)));
    const wheelPanned = view.u0 > u0 && view.k === k;
    fit();
    u0 = view.u0;
    plot.dispatchEvent(new MouseEvent('mousedown', Object.assign({button: 0}, at)));
    window.dispatchEvent(new MouseEvent('mousemove', Object.assign({}, at, {clientX: at.clientX - 100})));
    window.dispatchEvent(new MouseEvent('mouseup', Object.assign({}, at, {clientX: at.clientX - 100})));
    const dragged = Math.abs(view.u0 - (u0 + 100 / view.k)) < 1e-6 * Math.max(1, Math.abs(u0));
    summary.setAttribute('data-gestures', [zoomed, wheelPanned, dragged].map(Number).join(''));
    fit();
    render();
  }

  const happened = new Set(
      TRACE.filter((e) => e.kind !== 'expect' && e.kind !== 'pending_timer' && e.kind !== 'result').map((e) => e.t));
  const ticks = Array.from(axis.querySelectorAll('.tick[data-ms]'));
  summary.setAttribute('data-ticks', String(ticks.length));
  summary.setAttribute('data-ticks-ok', String(ticks.every((el) => happened.has(+el.getAttribute('data-ms'))) ? 1 : 0));

  const top = Array.from(messageNames.entries()).sort((a, b) => b[1].count - a[1].count)[0];
  if (top) {
    const before = drawnMessages();
    const redraw = () => {
      buildModel();
      fit();
      render();
    };
    shown.messages.delete(top[0]);
    redraw();
    const hidden = drawnMessages();
    shown.messages.add(top[0]);
    redraw();
    summary.setAttribute('data-filter-hidden', top[1].name + ':' + (before - hidden) + '/' + top[1].count);
    summary.setAttribute(
        'data-filter-ok', String(before - hidden === top[1].count && drawnMessages() === before ? 1 : 0));
  }
}
