// What is shown: objects, message names and kinds of marks, each chosen in
// its list of the toolbar.

const shown = {
  objects: new Set(laneIds),
  messages: new Set(messageNames.keys()),
  kinds: new Set(groupsPresent),
  failedOnly: false,  // only the failed expectations and the lanes of what they name
};
// The engine and the objects that failed expectations name; null when they
// name none (a debug line, an effect anywhere), which leaves every lane.
const failedLanes = (() => {
  const byName = new Map();
  for (const id of laneIds)
    if (id !== 0 && names.has(id)) byName.set(names.get(id).toLowerCase(), id);
  const ids = new Set([0]);
  for (const x of expects) {
    if (x.e.held) continue;
    for (const word of x.e.name.toLowerCase().split(/[\s",]+/))
      if (byName.has(word)) ids.add(byName.get(word));
  }
  return ids.size > 1 ? ids : null;
})();
const laneShown = (id) => shown.objects.has(id) && (!shown.failedOnly || !failedLanes || failedLanes.has(id));
const visibleMark = (m) =>
    shown.kinds.has(m.group) && (m.group !== 'messages' || shown.messages.has(m.key)) && m.lanes.every(laneShown);

// Rebuilds the drawing for what the filters now leave, keeping the same
// stretch of time in view when asked to.
function refilter(keepTimes) {
  const [t0, t1] = model ? timesInView() : [0, 0];
  buildModel();
  if (keepTimes) showSpan(uOfTime(t0, 'start'), uOfTime(t1, 'end'));
  hideTip();
  render();
}
function checkbox(set, value, text, extra) {
  const li = document.createElement('li');
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.checked = set.has(value);
  input.addEventListener('change', () => {
    if (input.checked)
      set.add(value);
    else
      set.delete(value);
    refilter(true);
  });
  const lab = document.createElement('label');
  lab.append(input, ' ' + text);
  li.append(lab);
  if (extra) li.append(extra);
  input.dataset.value = String(value);
  return li;
}
// An object with those it exchanges messages or links with.
function counterparts(id) {
  const ids = new Set([id]);
  for (const m of marks)
    if (m.lanes.includes(id))
      for (const other of m.lanes) ids.add(other);
  return ids;
}
function fillFilters() {
  const objects = $('objects-list');
  objects.innerHTML = '';
  for (const id of laneIds) {
    const n = marks.filter((m) => m.lanes.includes(id)).length;
    const only = document.createElement('span');
    only.className = 'only';
    only.textContent = 'only';
    only.addEventListener('click', () => {
      shown.objects = counterparts(id);
      fillFilters();
      refilter(true);
    });
    const info = objectInfo.get(id);
    const li = checkbox(
        shown.objects, id, label(id) + (info && info.scripts.length ? ' (' + info.scripts.join(', ') + ')' : ''), only);
    const count = document.createElement('span');
    count.className = 'count';
    count.textContent = ' ' + n;
    li.firstChild.append(count);
    objects.append(li);
  }
  const messages = $('messages-list');
  messages.innerHTML = '';
  const byCount =
      Array.from(messageNames.entries()).sort((a, b) => b[1].count - a[1].count || a[0].localeCompare(b[0]));
  for (const [key, v] of byCount) messages.append(checkbox(shown.messages, key, v.name + ' \u00d7' + v.count));
  const kinds = $('kinds-list');
  kinds.innerHTML = '';
  for (const g of groupsPresent) kinds.append(checkbox(shown.kinds, g, GROUP_NAMES[g]));
}
// Greyed out where nothing failed, so that an empty band is never a puzzle.
if (expects.every((x) => x.e.held)) {
  $('failed-only').disabled = true;
  $('failed-only').parentElement.title = 'every expectation held';
}
$('failed-only').addEventListener('change', (ev) => {
  shown.failedOnly = ev.target.checked;
  refilter(true);
});
{
  const allOf = {objects: () => laneIds, messages: () => Array.from(messageNames.keys()), kinds: () => groupsPresent};
  for (const button of document.querySelectorAll('[data-all],[data-none]')) {
    button.addEventListener('click', () => {
      const which = button.getAttribute('data-all') || button.getAttribute('data-none');
      shown[which] = new Set(button.hasAttribute('data-all') ? allOf[which]() : []);
      fillFilters();
      refilter(true);
    });
  }
}
