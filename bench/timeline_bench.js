// Times drawings of the timeline page at several zooms and writes them on
// #summary; tools/timeline-benchmark.sh adds it to a page of a big run
// (tools/timeline-hook.sh) after the page's own script.
'use strict';
{
  const times = [];
  const time = (what) => {
    const t = performance.now();
    render();
    times.push(what + ':' + Math.round(performance.now() - t));
  };
  time('whole');
  for (const f of [8, 64, 512]) {
    fit();
    zoomAt(f, middle());
    time('x' + f);
  }
  setMode('linear');
  fit();
  time('linear-whole');
  zoomAt(64, middle());
  time('linear-x64');
  setMode('compressed');
  fit();
  render();
  $('summary').setAttribute('data-bench', times.join(' '));
}
