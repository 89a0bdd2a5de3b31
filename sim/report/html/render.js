// One drawing of the plot and its axis: only the marks within the visible
// range (and a margin) are drawn; with too many in view they are drawn as
// density instead.

const DETAIL_LIMIT = 2500;  // more marks than this in view: density

function render() {
  const t0 = performance.now();
  view.width = plot.clientWidth || 1000;
  clampView();
  if (view.mode === 'linear') view.spread = spreadOfMoments();
  hover.key = null;
  const out = [];
  const H = model.height;
  const vis = model.vis;

  // lanes' backgrounds and lines
  model.laneBoxes.forEach((b, n) => {
    const cls = b.row.header ? 'header' : (n % 2 ? 'b' : 'a') + (b.row.group ? ' group' : '');
    out.push(
        '<rect class="lane-bg ' + cls + '" x="0" y="' + b.y + '" width="' + view.width + '" height="' + b.h + '"/>');
    if (!b.row.header) {
      out.push(
          '<line class="lifeline" x1="' + LABEL_W + '" y1="' + (b.y + LIFE_Y) + '" x2="' + view.width + '" y2="' +
          (b.y + LIFE_Y) + '"/>');
    }
  });
  // the axis and its grid
  const ticks = axisTicks();
  const axisOut = [];
  for (const tk of ticks) {
    if (tk.cut) {
      out.push('<line class="grid cut-grid" x1="' + num(tk.x) + '" y1="0" x2="' + num(tk.x) + '" y2="' + H + '"/>');
      axisOut.push(
          '<g class="cut"><path d="M' + num(tk.x - 4) + ',' + AXIS_H + ' l3,-8 l2,4 l3,-8"/>' +
          (tk.text ? '<text x="' + num(tk.x) + '" y="27" text-anchor="middle">' + esc(tk.text) + '</text>' : '') +
          '</g>');
    } else {
      out.push('<line class="grid" x1="' + num(tk.x) + '" y1="0" x2="' + num(tk.x) + '" y2="' + H + '"/>');
      axisOut.push(
          '<g class="tick"' + (tk.t === undefined ? '' : ' data-ms="' + tk.t + '"') + '><line x1="' + num(tk.x) +
          '" y1="2" x2="' + num(tk.x) + '" y2="' + AXIS_H + '"/>' +
          (tk.text ? '<text x="' + num(tk.x + 2) + '" y="13">' + esc(tk.text) + '</text>' : '') + '</g>');
    }
  }
  // the run's end
  const xe = xOfTime(runEnd, 'end');
  out.push('<line class="grid cut-grid" x1="' + num(xe) + '" y1="0" x2="' + num(xe) + '" y2="' + H + '"/>');

  // visible range of marks: x grows along the trace
  const xMin = LABEL_W - EDGE;
  const xMax = view.width + EDGE;
  let lo = 0;
  let hi = vis.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (xOf(vis[mid]) < xMin)
      lo = mid + 1;
    else
      hi = mid;
  }
  let end = lo;
  hi = vis.length;
  while (end < hi) {
    const mid = (end + hi) >> 1;
    if (xOf(vis[mid]) <= xMax)
      end = mid + 1;
    else
      hi = mid;
  }
  const inView = end - lo;
  const detail = inView <= DETAIL_LIMIT;

  // bands across all lanes, then timers, under the marks
  const bandsAt = out.length;
  const bands = {marks: [], lastLabelX: -Infinity};
  let drawnTimers = 0;
  if (detail || model.visTimers.length <= DETAIL_LIMIT) {
    model.visTimers.forEach((tm, n) => {
      if (drawTimer(tm, n, out)) drawnTimers++;
    });
  }
  hover.density = null;
  if (detail) {
    const xs = [];
    const tops = [];
    const bots = [];
    const wants = [];
    for (let j = lo; j < end; j++) {
      const [top, bottom] = extentOf(vis[j]);
      xs.push(xOf(vis[j]));
      tops.push(top);
      bots.push(bottom);
      wants.push(labelOf(vis[j]));
    }
    const labels = new LabelPacker(xs, tops, bots, wants);
    for (let j = lo; j < end; j++) {
      const m = vis[j];
      labels.at = j - lo;
      if (m.bundle === 'engine' || isReload(m))
        drawBand(m, xs[j - lo], bands);
      else if (m.bundle === 'effects')
        drawBundle(m, xs[j - lo], out, labels);
      else if (m.e.kind === 'message')
        drawMessage(m, xs[j - lo], out, labels);
      else
        drawPointMark(m, xs[j - lo], out, labels);
    }
  } else {
    for (let j = lo; j < end; j++)
      if (vis[j].bundle === 'engine' || isReload(vis[j])) drawBand(vis[j], xOf(vis[j]), bands);
    hover.density = drawDensity(lo, end, out);
  }
  out.splice(bandsAt, 0, ...bands.marks);
  const note = $('density-note');
  note.hidden = detail;
  if (!detail) {
    note.textContent = inView.toLocaleString('en') + ' marks in view: drawn as density (darker: more). ' +
        'Zoom in to see each mark; hover a stripe for what it holds.';
  }

  // the expectations' band
  if (model.bandH > 0) {
    out.push(
        '<rect class="label-bg" x="0" y="0" width="' + view.width + '" height="' + model.bandH +
        '" fill-opacity="0.6"/>');
    drawExpectations(out);
  }
  out.push('<g id="hilite"></g>');
  // lane names over everything at the left
  out.push(
      '<rect class="label-bg" x="0" y="0" width="' + LABEL_W + '" height="' + H + '"/>' +
      '<line class="label-rule" x1="' + LABEL_W + '" y1="0" x2="' + LABEL_W + '" y2="' + H + '"/>');
  if (model.bandH > 0) out.push('<text class="band-title" x="8" y="16">expectations</text>');
  for (const b of model.laneBoxes) out.push(laneLabel(b));

  plot.setAttribute('height', H);
  plot.setAttribute('viewBox', '0 0 ' + view.width + ' ' + H);
  plot.innerHTML = out.join('');
  axis.setAttribute('viewBox', '0 0 ' + view.width + ' ' + AXIS_H);
  axis.innerHTML = '<rect class="label-bg" x="0" y="0" width="' + LABEL_W + '" height="' + AXIS_H + '"/>' +
      '<text class="axis-title" x="8" y="15">time, ' + view.mode + '</text>' +
      (view.mode === 'compressed' ? '<text class="axis-title" x="8" y="29">\u2307 +30s: idle time cut</text>' : '') +
      '<line class="label-rule" x1="' + LABEL_W + '" y1="0" x2="' + LABEL_W + '" y2="' + AXIS_H + '"/>' +
      axisOut.join('');
  writeSummary(detail, drawnTimers, performance.now() - t0);
}

function writeSummary(detail, drawnTimers, ms) {
  const s = $('summary');
  const count = (sel) => plot.querySelectorAll(sel).length;
  const failedMark = plot.querySelector('.m-exp.failed rect');
  const values = {
    ready: 1,
    events: marks.length,
    messages: marks.filter((m) => m.e.kind === 'message').length,
    bundles: model.bundles.length,
    timers: timers.length,
    cancels: marks.filter((m) => m.e.kind === 'timer_cancelled').length,
    expectations: expects.length,
    failed: expects.filter((x) => !x.e.held).length,
    lanes: model.rows.length,
    mode: view.mode,
    drawing: detail ? 'marks' : 'density',
    'drawn-messages': count('.m-msg'),
    'drawn-timers': drawnTimers,
    'drawn-cancels': count('.m-cancel'),
    'drawn-held': count('.m-exp.held'),
    'drawn-failed': count('.m-exp.failed'),
    'failed-color': failedMark ? getComputedStyle(failedMark).stroke : '',
    'render-ms': Math.round(ms * 10) / 10,
  };
  if (!s.hasAttribute('data-load-ms')) {
    // The first drawing: when the loaded page was complete.
    values['first-render-ms'] = values['render-ms'];
    values['script-start-ms'] = Math.round(scriptStart);
    values['load-ms'] = Math.round(performance.now());
  }
  for (const [key, value] of Object.entries(values)) s.setAttribute('data-' + key, String(value));
}
