// The page's header and list of expectations, and its first drawing.

function fillHeader() {
  $('level-file').textContent = LEVEL.file;
  document.title = LEVEL.file + ' \u2014 tolvane-sim timeline';
  const verdict = $('verdict');
  if (result) {
    verdict.className = result.name;
    verdict.innerHTML = '<b>' + (result.name === 'passed' ? 'passed' : 'FAILED') + '</b>: ' + result.held + ' of ' +
        result.expectations + ' expectations held' +
        (result.problems ? '; ' + result.problems + ' problems in the run' : '') + '; the run ended at ' +
        esc(fmt(result.t)) + ' \u00b7 ' + marks.length.toLocaleString('en') + ' events';
  }
  const list = $('expectations-list');
  for (const x of expects) {
    const li = document.createElement('li');
    const e = x.e;
    li.className = e.held ? 'held' : 'failed';
    li.innerHTML = esc(e.file + ':' + e.line + ':' + e.column) + ': <span class="verdict">' +
        (e.held ? 'held' : 'FAILED') + '</span>: ' + esc(e.name) + '; ' + esc(e.account);
    li.title = x.anytime ? 'over the whole run' :
        x.lo === x.hi    ? 'at ' + fmt(x.lo) :
                           'within ' + fmt(x.lo) + '..' + fmt(x.hi);
    li.addEventListener('click', () => {
      if (!shown.kinds.has('expectations')) {
        shown.kinds.add('expectations');
        fillFilters();
        refilter(false);
      }
      showTimes(x.lo, x.hi);
      requestAnimationFrame(() => requestAnimationFrame(() => highlight(x)));
      $('timeline').scrollIntoView({block: 'nearest'});
    });
    list.append(li);
  }
  if (expects.length === 0) list.outerHTML = '<p class="hint">The level expects nothing.</p>';
}

// Drawn at once, so that the loaded page holds its marks.
// The address may choose the view: #axis=linear&from=1000&to=5000 (ms),
// fold=prefix or fold=archetype with open=Wing,Wing3 (the groups shown
// opened), fold=none, failed (only what failed). Unless it says, a level of
// more lanes than FOLD_FROM opens folded by name: unfolded, so many lanes
// would show only density stripes, far taller than any window.
const FOLD_FROM = 200;
const params = new URLSearchParams(location.hash.slice(1));
if (params.get('axis') === 'linear') {
  view.mode = 'linear';
  document.querySelector('input[name="axis"][value="linear"]').checked = true;
}
if (params.has('failed')) {
  shown.failedOnly = true;
  $('failed-only').checked = true;
}
{
  const by = params.get('fold') || (laneIds.filter(laneShown).length > FOLD_FROM ? 'prefix' : 'none');
  if (by === 'prefix' || by === 'archetype') {
    fold.by = by;
    $('fold-by').value = by;
    for (const name of (params.get('open') || '').split(',').filter(Boolean))
      fold.opened.add((by === 'prefix' ? 'p:' : 'a:') + name.toLowerCase());
  }
}
fillHeader();
fillFilters();
axisNote();
buildModel();
view.width = plot.clientWidth || 1000;
fit();
if (params.has('from') && params.has('to')) showTimes(Number(params.get('from')), Number(params.get('to')));
render();
