// Details on hover: what a mark, timer, expectation or density stripe
// holds, in a tooltip that follows the pointer.

const tip = $('tip');
const hover = {
  key: null,      // what the tooltip shows now
  density: null,  // the density stripes of the last drawing
};
function row(key, value) {
  return '<tr><td>' + esc(key) + '</td><td>' + esc(value) + '</td></tr>';
}
function fieldsTable(e, skip) {
  let s = '<table>';
  for (const [key, value] of Object.entries(e)) {
    if (skip.includes(key)) continue;
    s += row(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
  return s + '</table>';
}
function when(t) {
  return '<span class="when">' + esc(fmt(t)) + '</span> <span class="kind">(' + t + ' ms)</span>';
}
function eventTip(i) {
  const e = TRACE[i];
  let s = when(e.t) + ' <span class="kind">' + esc(e.kind) + '</span><div class="line">' + esc(e.text) + '</div>';
  if (cause[i] >= 0) s += '<div class="kind">inside: ' + esc(TRACE[cause[i]].text) + '</div>';
  return s + fieldsTable(e, ['t', 'kind', 'text']);
}
function timerTip(n) {
  const tm = model.visTimers[n];
  const e = tm.start.e;
  let s = when(tm.start.t) + ' <span class="kind">timer #' + esc(e.timer) + '</span><div class="line">' + esc(e.text) +
      '</div>';
  const ending = tm.how === 'fired' ? 'fired at ' + fmt(tm.end) :
      tm.how === 'cancelled'        ? 'cancelled at ' + fmt(tm.end) :
                                      'still pending when the run ended at ' + fmt(runEnd);
  s += '<table>' + row('ends', ending);
  if (e.repeating)
    s +=
        row('fired',
            tm.fires.length + ' times' + (tm.fires.length ? ', last at ' + fmt(tm.fires[tm.fires.length - 1].t) : ''));
  if (cause[tm.start.i] >= 0) s += row('scheduled inside', TRACE[cause[tm.start.i]].text);
  return s + '</table>';
}
function expectationLine(e) {
  return e.file + ':' + e.line + ':' + e.column + (e.held ? ': held: ' : ': FAILED: ') + e.name + '; ' + e.account;
}
function expectationTip(n) {
  const x = model.exps[n];
  const e = x.e;
  return '<span class="' + (e.held ? 'held">held' : 'failed">FAILED') + '</span> ' +
      (x.anytime         ? 'over the whole run' :
           x.lo === x.hi ? 'at ' + when(x.lo) :
                           'within ' + esc(fmt(x.lo)) + '..' + esc(fmt(x.hi))) +
      '<div class="line">' + esc(expectationLine(e)) + '</div>' +
      fieldsTable(e, ['t', 'depth', 'kind', 'from', 'from_id', 'to', 'to_id', 'data', 'text']);
}
// A bundle's members, each with its own line, as far as a tooltip holds.
function bundleTip(n) {
  const g = model.bundles[n];
  const shown = 30;
  const between = () => ' from ' + rowLabel(g.e.from_id) + ' to ' + rowLabel(g.e.to_id);
  const made = g.e.kind === 'link_created' ? ' made' : ' destroyed';
  const what = g.bundle === 'engine' ? ' messages from the engine' :
      g.bundle === 'messages'        ? ' "' + g.e.name + '"' + between() :
      g.bundle === 'links'           ? ' ' + g.e.name + ' links' + made + between() :
                                       ' effects at ' + rowLabel(g.lanes[0]);
  let s = when(g.t) + ' <span class="kind">' + g.members.length + what + '; click to show each</span>';
  for (const m of g.members.slice(0, shown)) s += '<div class="line">' + esc(m.e.text) + '</div>';
  if (g.members.length > shown) s += '<div class="kind">and ' + (g.members.length - shown) + ' more</div>';
  return s;
}
plot.addEventListener('click', (ev) => {
  const target = ev.target.closest('[data-g]');
  if (target) openBundle(+target.getAttribute('data-g'));
});
function densityTip(n) {
  const k = hover.density[n];
  const t0 = timeOfU(view.u0 + (k.b * BUCKET) / view.k);
  const t1 = timeOfU(view.u0 + ((k.b + 1) * BUCKET) / view.k);
  let s = '<span class="when">' + esc(fmt(Math.round(t0))) + '..' + esc(fmt(Math.round(t1))) + '</span> ' +
      '<span class="kind">' + k.n + ' marks at ' + esc(rowLabel(k.lane)) + '</span><table>';
  const list = Array.from(k.names.entries()).sort((a, b) => b[1] - a[1]).slice(0, 8);
  for (const [what, count] of list) s += row(what, '\u00d7' + count);
  return s + '</table>';
}
function highlight(x) {
  const g = plot.querySelector('#hilite');
  if (!g) return;
  if (!x) {
    g.innerHTML = '';
    return;
  }
  const [x0, x1] = expectationSpan(x, 6);
  g.innerHTML = '<rect class="hilite' + (x.e.held ? '' : ' failed') + '" x="' + num(x0) + '" y="0" width="' +
      num(x1 - x0) + '" height="' + model.height + '"/>';
}
plot.addEventListener('mousemove', (ev) => {
  if (view.panning) return;
  const target = ev.target.closest('[data-i],[data-t],[data-x],[data-b],[data-g]');
  let html = '';
  let key = null;
  if (target) {
    if (target.hasAttribute('data-x')) {
      key = 'x' + target.getAttribute('data-x');
      html = expectationTip(+target.getAttribute('data-x'));
    } else if (target.hasAttribute('data-t')) {
      key = 't' + target.getAttribute('data-t');
      html = timerTip(+target.getAttribute('data-t'));
    } else if (target.hasAttribute('data-g')) {
      key = 'g' + target.getAttribute('data-g');
      html = bundleTip(+target.getAttribute('data-g'));
    } else if (target.hasAttribute('data-b')) {
      key = 'b' + target.getAttribute('data-b');
      html = densityTip(+target.getAttribute('data-b'));
    } else {
      key = 'i' + target.getAttribute('data-i');
      html = eventTip(+target.getAttribute('data-i'));
    }
  }
  if (!key) {
    hideTip();
    return;
  }
  if (key !== hover.key) {
    hover.key = key;
    tip.innerHTML = html;
    tip.hidden = false;
    highlight(key[0] === 'x' ? model.exps[+key.slice(1)] : null);
  }
  const pad = 14;
  const w = tip.offsetWidth;
  const h = tip.offsetHeight;
  let left = ev.clientX + pad;
  let top = ev.clientY + pad;
  if (left + w > window.innerWidth - 4) left = Math.max(4, ev.clientX - w - pad);
  if (top + h > window.innerHeight - 4) top = Math.max(4, ev.clientY - h - pad);
  tip.style.left = left + 'px';
  tip.style.top = top + 'px';
});
function hideTip() {
  if (hover.key === null && tip.hidden) return;
  hover.key = null;
  tip.hidden = true;
  highlight(null);
}
plot.addEventListener('mouseleave', hideTip);
