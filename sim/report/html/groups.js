// Lanes folded into groups: by the start their names share (Wing3.Hall1 and
// Wing3.Hall2 under "Wing3.Hall…") or by archetype. A folded group is one
// lane that carries the marks of all its members, those of one moment
// summed; a click on its name opens it into its members, which may be
// groups again, under a header that folds it back.

const fold = {
  by: 'none',         // 'none', 'prefix' or 'archetype'
  opened: new Set(),  // keys of the groups shown as their members
};

// A name's words: a capital after a small letter, digits and what follows
// them, and whatever follows a dot, dash, underscore or space begin a new one.
// Each is compared without its separator and its letter case.
const nameWords = (name) =>
    name.split(/(?<=[a-z])(?=[A-Z])|(?<=[A-Za-z])(?=[0-9])|(?<=[0-9])(?=[A-Za-z])|(?<=[._\- ])/);
const wordKey = (word) => word.replace(/[._\- ]+$/, '').toLowerCase();

// The lanes as a tree of the words of their names: each node holds the
// lanes whose names start with its words.
function prefixTree(lanes) {
  const root = {depth: 0, ids: [], ends: [], children: new Map()};
  for (const id of lanes) {
    let node = root;
    node.ids.push(id);
    if (id !== 0 && names.has(id)) {
      for (const word of nameWords(names.get(id))) {
        const key = wordKey(word);
        if (!node.children.has(key))
          node.children.set(key, {depth: node.depth + 1, ids: [], ends: [], children: new Map()});
        node = node.children.get(key);
        node.ids.push(id);
      }
    }
    node.ends.push(id);
  }
  return root;
}
// What an opened node shows: its own lanes, and each branch as a lane when
// it holds one, else as a group named by the longest start its lanes share.
function prefixItems(node, rank) {
  const items = node.ends.map((id) => ({lane: id, first: rank.get(id)}));
  for (let child of node.children.values()) {
    while (child.ends.length === 0 && child.children.size === 1) child = child.children.values().next().value;
    // Named as its first lane's name starts, to the group's last word.
    const text = nameWords(names.get(child.ids[0])).slice(0, child.depth).join('').replace(/[._\- ]+$/, '');
    items.push(child.ids.length === 1 ? {lane: child.ids[0], first: rank.get(child.ids[0])} : {
      key: 'p:' + text.toLowerCase(),
      name: text + '\u2026',
      what: child.ids.length.toLocaleString('en') + ' lanes',
      ids: child.ids,
      first: rank.get(child.ids[0]),
      items: () => prefixItems(child, rank),
    });
  }
  return items.sort((a, b) => a.first - b.first);
}
// The objects of each archetype as one group; the others stay lanes.
function archetypeItems(lanes, rank) {
  const items = [];
  const groups = new Map();
  for (const id of lanes) {
    const info = objectInfo.get(id);
    const archetype = info && info.archetype;
    if (!archetype) {
      items.push({lane: id, first: rank.get(id)});
      continue;
    }
    let group = groups.get(archetype.toLowerCase());
    if (!group) {
      group = {key: 'a:' + archetype.toLowerCase(), name: archetype, ids: [], first: rank.get(id)};
      groups.set(archetype.toLowerCase(), group);
      items.push(group);
    }
    group.ids.push(id);
  }
  return items.map((it) => {
    if (!it.ids) return it;
    if (it.ids.length === 1) return {lane: it.ids[0], first: it.first};
    it.what = 'archetype, ' + it.ids.length.toLocaleString('en') + ' objects';
    it.items = () => it.ids.map((id) => ({lane: id, first: rank.get(id)}));
    return it;
  });
}

// The rows the plot draws, in the lanes' order: {key, ids, group, depth,
// header}. A folded group's row holds all its lanes; an opened one is a
// header without lanes above its members.
function foldRows(lanes) {
  if (fold.by === 'none') return lanes.map((id) => ({key: 'l' + id, ids: [id], group: null, depth: 0}));
  const rank = new Map(lanes.map((id, n) => [id, n]));
  const rows = [];
  const add = (items, depth) => {
    for (const it of items) {
      if (it.lane !== undefined) {
        rows.push({key: 'l' + it.lane, ids: [it.lane], group: null, depth});
      } else if (fold.opened.has(it.key)) {
        rows.push({key: it.key, ids: [], group: it, depth, header: true});
        add(it.items(), depth + 1);
      } else {
        rows.push({key: it.key, ids: it.ids, group: it, depth});
      }
    }
  };
  add(fold.by === 'prefix' ? prefixItems(prefixTree(lanes), rank) : archetypeItems(lanes, rank), 0);
  return rows;
}

// A lane's name, or that of the folded group it is drawn in.
function rowLabel(id) {
  const r = model.rows[model.laneIndex.get(id)];
  return r.group ? r.group.name : label(id);
}

function setFold(by) {
  fold.by = by;
  fold.opened.clear();
  $('fold-by').value = by;
  refilter(true);
}
$('fold-by').addEventListener('change', (ev) => setFold(ev.target.value));
plot.addEventListener('click', (ev) => {
  const target = ev.target.closest('[data-fold]');
  if (!target) return;
  const key = target.getAttribute('data-fold');
  if (!fold.opened.delete(key)) fold.opened.add(key);
  refilter(true);
});
