// The timeline page's self-test, which tests/sim/html_test.sh adds to a
// page (tools/timeline-hook.sh) after the page's own script: hovers every
// drawn mark and checks what the details show, then hides and shows the most
// frequent message name, and writes what it found on #summary.
'use strict';
{
  const summary = $('summary');
  let checked = 0;
  let ok = 0;
  for (const el of Array.from(plot.querySelectorAll('[data-i],[data-t],[data-x],[data-b]'))) {
    checked++;
    const r = el.getBoundingClientRect();
    el.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: r.left + 1, clientY: r.top + 1}));
    const shownText = tip.hidden ? '' : tip.textContent;
    let expected;
    if (el.hasAttribute('data-i'))
      expected = TRACE[+el.getAttribute('data-i')].text;
    else if (el.hasAttribute('data-t'))
      expected = model.visTimers[+el.getAttribute('data-t')].start.e.text;
    else if (el.hasAttribute('data-x'))
      expected = expectationLine(model.exps[+el.getAttribute('data-x')].e);
    else
      expected = 'marks at';
    if (shownText.includes(expected)) ok++;
    hideTip();
  }
  summary.setAttribute('data-hover-checked', String(checked));
  summary.setAttribute('data-hover-ok', String(ok));
  const top = Array.from(messageNames.entries()).sort((a, b) => b[1].count - a[1].count)[0];
  if (top) {
    const before = plot.querySelectorAll('.m-msg').length;
    const redraw = () => {
      buildModel();
      fit();
      render();
    };
    shown.messages.delete(top[0]);
    redraw();
    const hidden = plot.querySelectorAll('.m-msg').length;
    shown.messages.add(top[0]);
    redraw();
    summary.setAttribute('data-filter-hidden', top[1].name + ':' + (before - hidden) + '/' + top[1].count);
    summary.setAttribute(
        'data-filter-ok',
        String(before - hidden === top[1].count && plot.querySelectorAll('.m-msg').length === before ? 1 : 0));
  }
}
