/*
 * Defines the two HTML pages the web service serves, as raw strings. The device page draws each
 * view from one GET /control/state snapshot, redrawn on every fragment change and, outside the
 * login view, every 700 ms. The signed-in user is cached under the pair username and password, and
 * a failure is cached the same way: login is asked again only when that pair changes, and a failed
 * or cached-failed sign-in shows an error view with a way back to the login. Starting an operation
 * acknowledges it at once, then shows unload/ID/true for type 2, unload/ID/false for type 8 and
 * the splash otherwise. Control buttons redraw after each answer and show its error text.
 */
#include "DevicePages.h"

namespace sim {

// One page application for all the machine's screens, routed by the address's fragment:
// login, menu, leveladjust, splash, diagnosis, unload/ID/(true|false) and closingcash. The
// pages that need a user sign in with the query values username and password (checked with
// the web service's login) and start operations through the web service as that user, so the
// machine's own checks apply; what the customer and the machine's hands do (insert money,
// finish, cancel, move money in a closing) goes through the control API.
const char* const kDevicePage = R"HTML(<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>Tavorix (simulador)</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
 body{font-family:sans-serif;background:#1d2330;color:#eef;margin:0;padding:20px;font-size:20px}
 h1{font-size:30px;margin:0 0 16px} h2{font-size:22px;margin:18px 0 10px}
 .big{font-size:40px;font-weight:bold} .muted{color:#99a} .error{color:#ff8a80;font-weight:bold}
 table{border-collapse:collapse;font-size:20px} td,th{padding:6px 14px;border-bottom:1px solid #334;text-align:right}
 button{font-size:24px;min-height:72px;min-width:170px;margin:6px;padding:14px 22px;border:0;
  border-radius:10px;background:#3a6df0;color:#fff;cursor:pointer}
 button.warn{background:#c0392b} button.ok{background:#27ae60} button.plain{background:#4a5368}
 input{font-size:26px;padding:14px;margin:6px;width:300px;border-radius:8px;border:0}
 .panel{background:#262d3d;border-radius:12px;padding:18px;margin-bottom:16px}
 .grid{display:flex;flex-wrap:wrap}
</style></head>
<body><div id="message" class="error"></div><div id="view">Cargando...</div>
<script>
const euros = c => (c/100).toFixed(2).replace('.', ',') + ' \u20ac';
const api = (verb, body) => fetch('/control/' + verb, {method: body === undefined ? 'GET' : 'POST',
  body: body === undefined ? undefined : JSON.stringify(body)}).then(r => r.json());
const ws = (op, params) => fetch('/Tavorix3WS/index.php?operation=' + op + (params || '')).then(r => r.json());
const view = document.getElementById('view');
const message = document.getElementById('message');
function say(text) { message.textContent = text || ''; }
function route() {
  const hash = location.hash.replace(/^#\/?/, '');
  const [path, query] = hash.split('?');
  const parts = path.split('/');
  return {name: parts[0] || 'menu', parts, query: new URLSearchParams(query || '')};
}
const value = k => route().query.get(k) || '';
const credentials = () => '&name=' + encodeURIComponent(value('username')) +
  '&password=' + encodeURIComponent(value('password'));
// The sign-in values, carried from page to page.
function signed() {
  const q = new URLSearchParams();
  for (const k of ['username', 'password', 'posid']) q.set(k, value(k));
  return q.toString();
}
const go = page => { say(''); location.hash = '#/' + page + (page.includes('?') ? '&' : '?') + signed(); };
const button = (text, action, kind) => `<button class="${kind || ''}" onclick="${action}">${text}</button>`;
const control = (verb, body) => `api('${verb}',${JSON.stringify(body || {}).replace(/"/g, '&quot;')}).then(r => { say(r.error); render(); })`;

let session = {key: null, user: null};
async function signIn() {
  const key = value('username') + '\n' + value('password');
  if (session.key !== key) {
    const r = await ws('login', credentials());
    session = {key, user: r.code === 1 ? r.data : null};
  }
  return session.user;
}
async function start(type) {
  const r = await ws('startOperation', credentials() + '&type=' + type + '&parameters=&posid=' +
    encodeURIComponent(value('posid')));
  if (r.code !== 1) return say(r.data);
  await ws('acknowledgeOperationId', credentials() + '&operationId=' + r.data);
  go(type === 2 || type === 8 ? `unload/${r.data}/${type === 2}` : 'splash');
}
async function startClosing() {
  const r = await ws('startBatch', credentials());
  if (r.code !== 1) return say(r.data);
  go('closingcash?batchid=' + r.data);
}
async function logIn() {
  const r = await ws('login', '&name=' + encodeURIComponent(u.value) + '&password=' + encodeURIComponent(p.value));
  if (r.code !== 1) return say(r.data);
  location.hash = '#/menu?' + new URLSearchParams({username: u.value, password: p.value, posid: value('posid')});
  say('');
}

function levelsTable(levels) {
  const rows = levels.map(l => `<tr><td>${euros(l.value)}</td><td>${l.bill ? 'billete' : 'moneda'}</td>` +
    `<td>${l.recycler}</td><td>${l.deposit}</td><td>${l.deposit > 0 ? l.recycler - l.deposit : ''}</td><td>${l.cassette}</td></tr>`).join('');
  return `<table><tr><th>Pieza</th><th>Tipo</th><th>Reciclador</th><th>Nivel dep\u00f3sito</th><th>Diferencia</th><th>Casete</th></tr>${rows}</table>`;
}
// What the recyclers hold above their deposit levels: what an unload or a transfer moves.
const excess = levels => levels.reduce((s, l) => s + Math.max(l.recycler - Math.max(l.deposit, 0), 0) * l.value, 0);
function insertButtons() {
  return [10, 50, 100, 200, 500, 1000, 2000, 5000].map(v => button('+ ' + euros(v), control('insert', {amount: v}))).join('');
}
function running(s) { return s.operations.find(o => o.state === 'E'); }
function operationPanel(op) {
  if (!op) return '<div class="panel"><span class="muted">No hay ninguna operaci\u00f3n en curso.</span></div>';
  const phase = op.paying_out ? 'Entregando el cambio...' : 'Introduzca el dinero';
  return `<div class="panel"><div class="muted">Operaci\u00f3n ${op.operationid} (tipo ${op.type}), terminal ${op.posid || '-'}, usuario ${op.user || '-'}</div>
    <div>Importe: <span class="big">${euros(op.totalrounded)}</span></div>
    <div>Introducido: <b>${euros(op.totalin)}</b> &nbsp; Devuelto: <b>${euros(Math.abs(op.totalout))}</b></div>
    <h2>${phase}</h2>` + (op.paying_out ? '' : `<div class="grid">${insertButtons()}</div>`) +
    `<h2>Acciones</h2>${button('Finalizar', control('finish-operation'), 'ok')}` +
    (op.paying_out ? '' : button('Cancelar', control('cancel-operation'), 'warn')) + '</div>';
}
const back = () => button('Men\u00fa', "go('menu')", 'plain');
const views = {
  login: s => `<h1>Tavorix - Acceso</h1><div class="panel">
    <input id="u" placeholder="Usuario" autocomplete="off"><br><input id="p" type="password" placeholder="Contrase\u00f1a"><br>
    ${button('Entrar', 'logIn()', 'ok')}</div>`,
  menu: (s, user) => `<h1>Tavorix - Men\u00fa</h1><div class="muted">Usuario ${user.Name}</div>` +
    (running(s) ? operationPanel(running(s)) : '') + `<div class="panel grid">
    ${button('Carga', 'start(1)')}${button('Retirada', 'start(2)')}${button('Traspaso a casete', 'start(8)')}
    ${button('Retirar casete de billetes', 'start(10)')}${button('Retirar casete de monedas', 'start(11)')}
    ${button('Ajuste de niveles', "go('leveladjust')")}${button('Diagn\u00f3stico', "go('diagnosis/true')")}
    ${button('Cierre de caja', 'startClosing()', 'warn')}</div>`,
  splash: s => `<h1>Tavorix</h1>` + operationPanel(running(s)),
  leveladjust: s => `<h1>Ajuste de niveles</h1><div class="panel">${levelsTable(s.levels)}</div><div class="panel">
    Excedente sobre los niveles de dep\u00f3sito: <b>${euros(excess(s.levels))}</b><br>
    ${button('Ajustar niveles', control('adjust-levels'), 'ok')}${back()}</div>`,
  diagnosis: s => `<h1>Diagn\u00f3stico</h1><div class="panel">Estado: <span class="big">${s.diagnosis.WithError ? 'CON ERROR' : 'Operativo'}</span>
    <br>Versi\u00f3n ${s.params.versionSistema}</div>` + operationPanel(running(s)) +
    `<div class="panel">${levelsTable(s.levels)}</div>${back()}`,
  unload: s => {
    const id = Number(route().parts[1]);
    const op = s.operations.find(o => o.operationid === id);
    const what = route().parts[2] === 'true' ? 'Retirada' : 'Traspaso a casete';
    if (!op) return `<h1>${what}</h1><div class="panel">Operaci\u00f3n ${id} desconocida.</div>${back()}`;
    const open = op.state === 'E';
    return `<h1>${what} - operaci\u00f3n ${id}</h1><div class="panel">Estado: <b>${open ? 'en curso' : 'finalizada'}</b><br>` +
      (open ? `A mover: <span class="big">${euros(excess(s.levels))}</span><br>` +
        button('Finalizar', control('finish-operation'), 'ok') + button('Cancelar', control('cancel-operation'), 'warn')
        : `Movido: <span class="big">${euros(Math.abs(op.totalout))}</span><br>${back()}`) +
      `</div><div class="panel">${levelsTable(s.levels)}</div>`;
  },
  closingcash: s => {
    const id = Number(value('batchid'));
    const b = s.batches.find(x => x.id === id) || s.batches.find(x => x.status === 'E');
    if (!b) return `<h1>Cierre de caja</h1><div class="panel">No hay ning\u00fan cierre en curso.</div>${back()}`;
    const open = b.status === 'E';
    return `<h1>Cierre de caja - lote ${b.id}</h1><div class="panel">Estado: <b>${open ? 'en curso' : 'finalizado'}</b><br>
      Traspasado a casete: <b>${euros(b.amounttransferred)}</b><br>Retirado: <span class="big">${euros(b.amountout)}</span><br>` +
      (open ? button('Traspasar excedente a casetes', control('batch-transfer')) +
        button('Retirar casetes', control('batch-withdraw')) + button('Finalizar cierre', control('finish-batch'), 'ok') : back()) +
      `</div><div class="panel">${levelsTable(s.levels)}</div>`;
  },
};
// Pages open to anyone; the rest need the query's user.
const open = ['login', 'splash'];
async function render() {
  try {
    const name = views[route().name] ? route().name : 'menu';
    const user = open.includes(name) ? {} : await signIn();
    if (!user) {
      view.innerHTML = `<h1>Tavorix</h1><div class="panel error">Usuario o contrase\u00f1a incorrectos</div>` +
        button('Acceso', "location.hash='#/login'", 'ok');
      return;
    }
    const s = await api('state');
    view.innerHTML = views[name](s, user);
  } catch (e) {
    view.textContent = 'Sin conexi\u00f3n con el simulador: ' + e;
  }
}
window.addEventListener('hashchange', render);
// Live figures; the login form is left alone while typed into.
setInterval(() => { if (route().name !== 'login') render(); }, 700);
render();
</script></body></html>
)HTML";

// The page writes the chosen way into its tried paragraph before trying it, so a test that still
// finds the page can tell which way was attempted. A missing or unknown way does nothing. The
// fetch way uses no-cors and swallows any failure, so it never moves the page itself. The form way
// posts an empty form. The again way writes its marker only if the script is still running after
// the 30th try, so finding that marker means none of the 30 navigations took the page away.
const char* const kExitsPage = R"HTML(<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>Salidas</title></head>
<body><h1 id="exits">Salidas</h1><p id="tried"></p>
<script>
const query = new URLSearchParams(location.search);
const way = query.get('way') || '', to = query.get('to') || '';
const add = (tag, props) => document.body.appendChild(Object.assign(document.createElement(tag), props));
const ways = {
  href: () => { location.href = to; },
  link: () => add('a', {href: to, textContent: 'enlace'}).click(),
  form: () => add('form', {method: 'post', action: to}).submit(),
  open: () => window.open(to),
  meta: () => document.head.appendChild(Object.assign(document.createElement('meta'),
    {httpEquiv: 'refresh', content: '0;url=' + to})),
  iframe: () => add('iframe', {src: to}),
  fetch: () => fetch(to, {mode: 'no-cors'}).catch(() => {}),
  redirect: () => { location.href = '/Tavorix3Web/redirect?to=' + encodeURIComponent(to); },
  again: () => {
    let n = 0;
    const t = setInterval(() => {
      location.href = to;
      if (++n < 30) return;
      clearInterval(t);
      document.getElementById('tried').textContent = 'again 30';
    }, 20);
  },
};
window.addEventListener('load', () => {
  document.getElementById('tried').textContent = way;
  (ways[way] || (() => {}))();
});
</script></body></html>
)HTML";

}  // namespace sim
