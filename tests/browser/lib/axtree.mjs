// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a screen reader gets it: Chromium's accessibility tree, read
// through the DevTools protocol. A test that reads only this tree (and acts
// only by keyboard) meets the page as a visitor who cannot see it.

// The tree of PAGE (a playwright page) as it stands: its nodes that are not
// ignored, each as { id, role, name, description, focused, invalid, text,
// children }, and `focused`, the node that has the focus (or null).
export async function accessibilityTree(page) {
  if (!page.mqCdp) {
    page.mqCdp = await page.context().newCDPSession(page);
    await page.mqCdp.send('Accessibility.enable');
  }
  const { nodes } = await page.mqCdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value?.value;
  // An ignored node hands its children on to its parent, as a screen reader sees it.
  const shownChildren = (node) => (node.childIds || []).flatMap((id) => {
    const child = byId.get(id);
    if (!child) return [];
    return child.ignored ? shownChildren(child) : [child];
  });
  const made = new Map();
  const make = (node) => {
    if (made.has(node.nodeId)) return made.get(node.nodeId);
    const item = {
      id: node.nodeId,
      role: node.role?.value || '',
      // As spoken: runs of blanks (no-break spaces too) as one, none at the ends.
      name: String(node.name?.value || '').replace(/\s+/g, ' ').trim(),
      description: String(node.description?.value || '').replace(/\s+/g, ' ').trim(),
      focused: property(node, 'focused') === true,
      invalid: ['true', 'grammar', 'spelling'].includes(String(property(node, 'invalid'))),
      children: [],
    };
    made.set(node.nodeId, item);
    item.children = shownChildren(node).map(make);
    return item;
  };
  const root = nodes.find((node) => !node.parentId);
  const tree = make(root);
  // The text a node speaks: its own static text and that of every node below it.
  const textOf = (item) => (item.role === 'StaticText' ? item.name : item.children.map(textOf).join(''));
  const all = [];
  const walk = (item) => {
    item.text = textOf(item);
    all.push(item);
    item.children.forEach(walk);
  };
  walk(tree);
  // The innermost focused node: the page itself counts as focused while nothing in it is.
  return { root: tree, nodes: all, focused: all.filter((item) => item.focused).at(-1) || null };
}

// Every node below ITEM (not itself) with ROLE.
export function below(item, role) {
  const found = [];
  const walk = (node) => {
    for (const child of node.children) {
      if (child.role === role) found.push(child);
      walk(child);
    }
  };
  walk(item);
  return found;
}
