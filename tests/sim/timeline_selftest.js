// The timeline page's self-test, which tests/sim/report/html_test.sh adds to a
// page (tools/timeline-hook.sh) after the page's own script: hovers every
// drawn mark and checks what the details show (and notes the times they
// write past a minute), zooms and pans with the wheel
// and a drag, opens a bundle of the engine's messages and folds it again,
// checks that the axis ticks stand on moments where something happened, then
// hides and shows the most frequent message name; checks the labels of
// expectations and of marks on the lanes, the bands across all lanes,
// folding lanes into groups (summed links opened by a click) and "failed
// only", each against the trace (the --json lines the page embeds); it
// writes what it found on #summary.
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

  // Folded, a click opens summed links into their members too, Escape sums
  // them again. (Before the drag below, after which d3 keeps the next click.)
  {
    const was = {by: fold.by, opened: new Set(fold.opened)};
    for (const by of ['prefix', 'archetype']) {
      fold.by = by;
      fold.opened.clear();
      refilter(false);
      const summedLink = plot.querySelector('.m-link.summed');
      if (!summedLink) continue;
      const links = all('.m-link').length;
      summedLink.dispatchEvent(new MouseEvent('click', {bubbles: true}));
      const opened = all('.m-link').length === links - 1 + +summedLink.getAttribute('data-count');
      window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}));
      summary.setAttribute(
          'data-fold-' + by + '-links-open', String(opened && all('.m-link').length === links ? 1 : 0));
    }
    fold.by = was.by;
    fold.opened = was.opened;
    refilter(false);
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

  // Labels of expectations: one form, sign and what is expected, whole or
  // shortened, never the line in the file; shortened, they keep their part
  // that no other ends with, and tell apart any two that expect different
  // things.
  {
    const signOf = (e) => (e.held ? '\u2713 ' : '\u2717 ');
    // What a label shows of its expectation's name in the JSON line.
    const partOf = (label, e) =>
        label.startsWith(signOf(e)) && TRACE[e.i].name.includes(label.slice(2).replace(/^\u2026|\u2026$/g, ''));
    let ok = true;
    const shortForms = expects.map((x) => {
      const short = signOf({held: x.e.held}) + (x.distinctFrom > 0 ? '\u2026' + x.text.slice(x.distinctFrom) : x.text);
      if (expectationLabel(x, measure(short, '600') + 1) !== short) ok = false;
      if (!partOf(short, Object.assign({i: x.i}, x.e))) ok = false;
      return short;
    });
    expects.forEach((x, n) => expects.forEach((y, k) => {
      if (k > n && x.text !== y.text && shortForms[n] === shortForms[k]) ok = false;
    }));
    const drawn = all('.m-exp .mark-label');
    for (const el of drawn) {
      const x = model.exps[+el.closest('[data-x]').getAttribute('data-x')];
      if (!partOf(el.textContent, Object.assign({i: x.i}, x.e))) ok = false;
    }
    summary.setAttribute('data-labels', drawn.length + ' drawn, ' + shortForms.length + ' shortened');
    summary.setAttribute('data-labels-ok', String(ok ? 1 : 0));
  }

  // Labels of marks on the lanes: each shows a part of its mark's text, from
  // its start unless it begins with "…"; one cut short shows a letter or
  // digit past the start it shares with its neighbours (the nearest marks
  // before and after it labelled on the same side of its row with another
  // text), where it is not all the start of one of theirs; a summed mark's
  // keeps its count.
  {
    const markOf = new Map(model.vis.map((m) => [m.i, m]));
    const labelled = [];  // {row, text, count, el}, in drawing order
    for (const el of all('[data-i],[data-g]')) {
      const m = el.hasAttribute('data-g') ? model.bundles[+el.getAttribute('data-g')] :
                                            markOf.get(+el.getAttribute('data-i'));
      const want = m && labelOf(m);
      if (want)
        labelled.push({row: model.laneIndex.get(want.lane) + want.side, text: want.text, count: want.count, el});
    }
    const neighbour = (k, step) => {
      for (let j = k + step; j >= 0 && j < labelled.length; j += step)
        if (labelled[j].row === labelled[k].row && labelled[j].text !== labelled[k].text) return labelled[j].text;
      return null;
    };
    let cut = 0;
    const wrong = [];
    labelled.forEach((l, k) => {
      const drawn = Array.from(l.el.children).find((c) => c.classList.contains('mark-label'));
      if (!drawn || drawn.textContent === l.text + l.count) return;
      cut++;
      if (!drawn.textContent.endsWith(l.count)) wrong.push(drawn.textContent + ' without its count' + l.count);
      const shown = drawn.textContent.slice(0, drawn.textContent.length - l.count.length);
      const core = shown.replace(/^\u2026|\u2026$/g, '');
      const at = shown.startsWith('\u2026') ? l.text.indexOf(core, 1) : l.text.startsWith(core) ? 0 : -1;
      let shared = 0;
      for (const other of [neighbour(k, -1), neighbour(k, 1)])
        if (other !== null) shared = Math.max(shared, commonLength(l.text, other));
      const beyond = l.text.slice(shared, at + core.length).replace(/[._\- ]/g, '');
      if (at < 0 || (shared < l.text.length && !beyond)) wrong.push(drawn.textContent + ' for ' + l.text + l.count);
    });
    summary.setAttribute('data-lane-labels', labelled.length + ' labelled, ' + cut + ' cut short');
    summary.setAttribute('data-lane-labels-wrong', wrong.join('; '));
  }

  // Bands: each reaches across all lanes, from under the expectations to the
  // last lane.
  {
    const bands = all('rect.band');
    const full = bands.filter(
        (r) => +r.getAttribute('y') === model.bandH &&
            +r.getAttribute('y') + +r.getAttribute('height') === model.height - 6);
    summary.setAttribute('data-bands', bands.length + ' ' + full.length);
    summary.setAttribute('data-reload-bands', String(all('.m-step.reload rect.band').length));
  }

  // What the drawing shows, summed marks counted with their members.
  const counted = (selector) =>
      all(selector).reduce((n, el) => n + (el.hasAttribute('data-count') ? +el.getAttribute('data-count') : 1), 0);
  const effectsDrawn = () => counted('.m-prop,.m-meta,.m-door,.m-fx,.m-fx-group');
  // Link marks as the trace's link lines make them in the current rows: one
  // per line between rows of single lanes, else one per kind, flavor, moment
  // and pair of rows; "N marks, summed A,B..." with the counts of those of
  // two or more, drawn and expected.
  const linkMarks = () => {
    const written = (n, counts) => {
      const summed = counts.filter((c) => c > 1).sort((a, b) => a - b).join(',');
      return n + ' marks' + (summed ? ', summed ' + summed : '');
    };
    const drawn = all('.m-link');
    const sums = new Map();
    let alone = 0;
    for (const e of TRACE) {
      if (e.kind !== 'link_created' && e.kind !== 'link_destroyed') continue;
      const from = model.laneIndex.get(e.from_id);
      const to = model.laneIndex.get(e.to_id);
      if (!model.rows[from].group && !model.rows[to].group) {
        alone++;
        continue;
      }
      const key = [e.kind, e.name.toLowerCase(), e.t, from, to].join('|');
      sums.set(key, (sums.get(key) || 0) + 1);
    }
    return {
      drawn: written(drawn.length, drawn.map((el) => +(el.getAttribute('data-count') || 1))),
      expected: written(alone + sums.size, Array.from(sums.values())),
    };
  };
  const redraw = () => {
    buildModel();
    fit();
    render();
  };
  const before = {by: fold.by, opened: new Set(fold.opened), failedOnly: shown.failedOnly};

  // Folded by name and by archetype: every lane in exactly one row, the
  // messages, effects and links all drawn, summed where they share a row;
  // with all groups opened, a row per lane again.
  for (const by of ['prefix', 'archetype']) {
    fold.by = by;
    fold.opened.clear();
    shown.failedOnly = false;
    redraw();
    const lanes = laneIds.filter(laneShown);
    const inRows = model.rows.flatMap((r) => r.ids);
    const once = inRows.length === lanes.length && new Set(inRows).size === lanes.length;
    const groups = model.rows.filter((r) => r.group).length;
    const result = [
      model.rows.length, groups, counted('.m-msg') + counted('.m-engine'), effectsDrawn(), counted('.m-link'),
      $('summary').dataset.drawing
    ];
    const links = linkMarks();
    summary.setAttribute('data-fold-' + by + '-links', links.drawn);
    summary.setAttribute('data-fold-' + by + '-links-expected', links.expected);
    // Opened all the way down.
    for (let more = true; more;) {
      more = false;
      for (const r of model.rows)
        if (r.group && !r.header) {
          fold.opened.add(r.key);
          more = true;
        }
      if (more) buildModel();
    }
    const opened = model.rows.filter((r) => !r.header).length === lanes.length;
    summary.setAttribute('data-fold-' + by, result.join(' '));
    summary.setAttribute('data-fold-' + by + '-ok', String(once && opened ? 1 : 0));
  }

  // Failed only: the failed expectations, and the lanes of what they name.
  {
    fold.by = 'none';
    fold.opened.clear();
    const box = $('failed-only');
    box.checked = true;
    box.dispatchEvent(new Event('change'));
    summary.setAttribute('data-failed-only', all('.m-exp.held').length + ',' + all('.m-exp.failed').length);
    summary.setAttribute('data-failed-lanes', all('.lane-label .lane-name').map((el) => el.textContent).join(','));
    box.checked = false;
    box.dispatchEvent(new Event('change'));
  }

  fold.by = before.by;
  fold.opened = before.opened;
  shown.failedOnly = before.failedOnly;
  $('failed-only').checked = before.failedOnly;
  redraw();
}
