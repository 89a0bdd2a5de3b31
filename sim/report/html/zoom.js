// Zoom and pan. d3-zoom owns the gestures on the timeline (wheel, drag,
// double click, touch) and keeps their transform; the page reads it as the
// view: screen x = transform.x + transform.k * u, so view.k is the
// transform's k and view.u0 the u at the lanes' left edge. Only x zooms.

const view = {
  mode: 'compressed',
  u0: 0,
  k: 1,
  width: 800,  // the plot's width in px
  spread: [],  // linear axis: px between events of each moment
  panning: false,
};

// Zoomed out, the whole run takes half the width; zoomed in, a moment's
// events get room enough to read.
function kLimits() {
  const w = Math.max(view.width - LABEL_W - 90, 100);
  const fitK = w / uSpan();
  return [fitK / 2, Math.max(fitK, view.mode === 'linear' ? 200 : 40)];
}
// The nearest view to (k, u0) that keeps a fifth of the run in sight.
function clamped(k, u0) {
  const [kMin, kMax] = kLimits();
  const kc = Math.min(kMax, Math.max(kMin, k));
  const visibleU = (view.width - LABEL_W) / kc;
  return {k: kc, u0: Math.min(uSpan() - visibleU * 0.2, Math.max(-visibleU * 0.8, u0))};
}
const transformOf = (v) => d3.zoomIdentity.translate(LABEL_W - v.u0 * v.k, 0).scale(v.k);

const zoomArea = d3.select('#timeline');
let settingZoom = false;  // the page itself sets the transform: no redraw asked
const zoom = d3.zoom()
                 .duration(0)
                 .filter((ev) => ev.type === 'wheel' ? !horizontalWheel(ev) : !ev.ctrlKey && !ev.button)
                 .constrain((t) => transformOf(clamped(t.k, (LABEL_W - t.x) / t.k)))
                 .on('start',
                     (ev) => {
                       if (settingZoom || !ev.sourceEvent || ev.sourceEvent.type !== 'mousedown') return;
                       view.panning = true;
                       plot.classList.add('dragging');
                       hideTip();
                     })
                 .on('zoom',
                     (ev) => {
                       if (settingZoom) return;
                       view.k = ev.transform.k;
                       view.u0 = (LABEL_W - ev.transform.x) / ev.transform.k;
                       hideTip();
                       schedule();
                     })
                 .on('end', () => {
                   view.panning = false;
                   plot.classList.remove('dragging');
                 });
zoomArea.call(zoom);

// Keeps the view within its limits and d3-zoom's transform equal to it.
function clampView() {
  zoom.scaleExtent(kLimits());
  const c = clamped(view.k, view.u0);
  const stored = d3.zoomTransform(zoomArea.node());
  view.k = c.k;
  view.u0 = c.u0;
  const t = transformOf(c);
  if (stored.k === t.k && stored.x === t.x) return;
  settingZoom = true;
  zoom.transform(zoomArea, t);
  settingZoom = false;
}

function horizontalWheel(ev) {
  return ev.shiftKey || Math.abs(ev.deltaX) > Math.abs(ev.deltaY);
}
// Shift+wheel and sideways wheels pan, as a trackpad does.
zoomArea.node().addEventListener('wheel', (ev) => {
  if (!horizontalWheel(ev)) return;
  ev.preventDefault();
  const unit = ev.deltaMode === 1 ? 16 : ev.deltaMode === 2 ? 400 : 1;
  const d = Math.abs(ev.deltaX) > Math.abs(ev.deltaY) ? ev.deltaX : ev.deltaY;
  panBy(d * unit);
}, {passive: false});

function zoomAt(factor, x) {
  zoom.scaleBy(zoomArea, factor, [x, 0]);
}
function panBy(px) {
  zoom.translateBy(zoomArea, -px / view.k, 0);
}
// The times at the lanes' left edge and at the right edge.
function timesInView() {
  return [timeOfU(view.u0), timeOfU(view.u0 + (view.width - LABEL_W) / view.k)];
}
// Shows the span u0..u1 across the plot.
function showSpan(u0, u1) {
  view.k = (view.width - LABEL_W) / Math.max(u1 - u0, 1e-3);
  view.u0 = u0;
  clampView();
}
function fit() {
  const w = Math.max(view.width - LABEL_W - 90, 100);
  view.k = w / uSpan();
  view.u0 = -10 / view.k;
  clampView();
}
// Shows t0..t1 with a margin either side.
function showTimes(t0, t1) {
  const u0 = uOfTime(t0, 'start');
  const u1 = uOfTime(t1, 'end');
  const margin = Math.max((u1 - u0) * 0.15, view.mode === 'linear' ? 20 : SLOT * 3);
  showSpan(u0 - margin, u1 + margin);
  schedule();
}

const middle = () => LABEL_W + (view.width - LABEL_W) / 2;
$('zoom-in').addEventListener('click', () => zoomAt(2, middle()));
$('zoom-out').addEventListener('click', () => zoomAt(0.5, middle()));
$('zoom-fit').addEventListener('click', () => {
  fit();
  schedule();
});
window.addEventListener('keydown', (ev) => {
  if (ev.target instanceof HTMLInputElement || ev.target instanceof HTMLSelectElement || ev.ctrlKey || ev.metaKey ||
      ev.altKey)
    return;
  const quarter = (view.width - LABEL_W) * 0.25;
  if (ev.key === '+' || ev.key === '=')
    zoomAt(2, middle());
  else if (ev.key === '-')
    zoomAt(0.5, middle());
  else if (ev.key === '0') {
    fit();
    schedule();
  } else if (ev.key === 'ArrowLeft')
    panBy(-quarter);
  else if (ev.key === 'ArrowRight')
    panBy(quarter);
  else
    return;
  ev.preventDefault();
});
window.addEventListener('resize', () => schedule());

// Switching the axis keeps the same stretch of time in view.
function setMode(mode) {
  if (mode === view.mode) return;
  const [t0, t1] = timesInView();
  view.mode = mode;
  showSpan(uOfTime(t0, 'start'), uOfTime(t1, 'end'));
  axisNote();
  render();
}
for (const radio of document.querySelectorAll('input[name="axis"]')) {
  radio.addEventListener('change', () => {
    if (radio.checked) setMode(radio.value);
  });
}
function axisNote() {
  $('axis-note').textContent = view.mode === 'compressed' ?
      'Compressed time axis: every moment gets room for each of its events, in trace order, and idle stretches are ' +
          'shortened (a 30-minute wait is only a few times wider than a 1 ms one). Dashed lines with \u2307 on the axis ' +
          'mark cuts, labelled with the time skipped. Choose "linear" for true proportions.' :
      'Linear time axis: widths are proportional to time. Events of the same millisecond are spread a few pixels ' +
          'apart, in trace order, as far as room allows.';
}

// One redraw per frame, however many gestures asked for one.
let redrawAsked = false;
function schedule() {
  if (redrawAsked) return;
  redrawAsked = true;
  requestAnimationFrame(() => {
    redrawAsked = false;
    render();
  });
}
