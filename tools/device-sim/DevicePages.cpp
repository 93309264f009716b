#include "DevicePages.h"

namespace sim {

const char* const kDevicePage = R"HTML(<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>Tavorix (simulador)</title>
<style>
 body{font-family:sans-serif;background:#1d2330;color:#eef;margin:0;padding:16px}
 h1{font-size:22px;margin:0 0 12px} h2{font-size:17px;margin:16px 0 8px}
 .big{font-size:34px;font-weight:bold} .muted{color:#99a}
 table{border-collapse:collapse} td,th{padding:4px 10px;border-bottom:1px solid #334;text-align:right}
 button{font-size:17px;margin:4px;padding:10px 14px;border:0;border-radius:6px;background:#3a6df0;color:#fff;cursor:pointer}
 button.warn{background:#c0392b} button.ok{background:#27ae60}
 a{color:#8fb3ff} input{font-size:17px;padding:6px;margin:4px}
 .panel{background:#262d3d;border-radius:8px;padding:12px;margin-bottom:12px}
</style></head>
<body><div id="view">Cargando...</div>
<script>
const euros = c => (c/100).toFixed(2).replace('.', ',') + ' \u20ac';
const api = (verb, body) => fetch('/control/' + verb, {method: body === undefined ? 'GET' : 'POST',
  body: body === undefined ? undefined : JSON.stringify(body)}).then(r => r.json());
const view = document.getElementById('view');
function route() {
  const hash = location.hash.replace(/^#\/?/, '');
  const [path, query] = hash.split('?');
  const parts = path.split('/');
  return {name: parts[0] || 'menu', parts, query: new URLSearchParams(query || '')};
}
function levelsTable(levels) {
  let rows = levels.map(l => `<tr><td>${euros(l.value)}</td><td>${l.bill ? 'billete' : 'moneda'}</td>` +
    `<td>${l.recycler}</td><td>${l.cassette}</td><td>${l.deposit}</td></tr>`).join('');
  return `<table><tr><th>Pieza</th><th>Tipo</th><th>Reciclador</th><th>Casete</th><th>Nivel dep\u00f3sito</th></tr>${rows}</table>`;
}
function insertButtons() {
  return [10, 50, 100, 200, 500, 1000, 2000, 5000].map(v =>
    `<button onclick="api('insert',{amount:${v}}).then(render)">+ ${euros(v)}</button>`).join('');
}
function running(s) { return s.operations.find(o => o.state === 'E'); }
function operationPanel(op) {
  if (!op) return '<div class="panel"><span class="muted">No hay ninguna operaci\u00f3n en curso.</span></div>';
  return `<div class="panel"><div class="muted">Operaci\u00f3n ${op.operationid} (tipo ${op.type}), terminal ${op.posid || '-'}</div>
    <div>Importe: <span class="big">${euros(op.totalrounded)}</span></div>
    <div>Introducido: <b>${euros(op.totalin)}</b> &nbsp; Devuelto: <b>${euros(Math.abs(op.totalout))}</b></div>
    <h2>Introducir dinero</h2>${insertButtons()}
    <h2>Acciones</h2><button class="ok" onclick="api('finish-operation',{}).then(render)">Finalizar</button>
    <button class="warn" onclick="api('cancel-operation',{}).then(render)">Cancelar</button></div>`;
}
const views = {
  login: s => `<h1>Tavorix - Acceso</h1><div class="panel">
    <input id="u" placeholder="Usuario"><input id="p" type="password" placeholder="Contrase\u00f1a">
    <button onclick="location.hash='#/menu?username='+encodeURIComponent(u.value)">Entrar</button></div>`,
  menu: s => `<h1>Tavorix - Men\u00fa</h1><div class="panel">
    <a href="#/splash">Operaci\u00f3n en curso</a> \u00b7 <a href="#/leveladjust">Ajuste de niveles</a> \u00b7
    <a href="#/diagnosis/true">Diagn\u00f3stico</a> \u00b7 <a href="#/closingcash">Cierre</a></div>` + operationPanel(running(s)),
  splash: s => `<h1>Tavorix</h1>` + operationPanel(running(s)),
  leveladjust: s => `<h1>Ajuste de niveles</h1><div class="panel">${levelsTable(s.levels)}</div>`,
  diagnosis: s => `<h1>Diagn\u00f3stico</h1><div class="panel">Estado: <b>${s.diagnosis.WithError ? 'CON ERROR' : 'Operativo'}</b>
    <br>Versi\u00f3n ${s.params.versionSistema}</div><div class="panel">${levelsTable(s.levels)}</div>`,
  unload: s => {
    const id = Number(route().parts[1]);
    const op = s.operations.find(o => o.operationid === id);
    const what = route().parts[2] === 'true' ? 'Retirada' : 'Traspaso a casete';
    if (!op) return `<h1>${what}</h1><div class="panel">Operaci\u00f3n ${id} desconocida.</div>`;
    return `<h1>${what} - operaci\u00f3n ${id}</h1><div class="panel">Estado: <b>${op.state === 'E' ? 'en curso' : 'finalizada'}</b>
      <br>Importe retirado: ${euros(Math.abs(op.totalout))}<br>` +
      (op.state === 'E' ? `<button class="ok" onclick="api('finish-operation',{}).then(render)">Finalizar</button>` : '') +
      `</div><div class="panel">${levelsTable(s.levels)}</div>`;
  },
  closingcash: s => {
    const id = Number(route().query.get('batchid'));
    const b = s.batches.find(x => x.id === id) || s.batches.find(x => x.status === 'E');
    return `<h1>Cierre de caja</h1><div class="panel">` + (b ? `Lote ${b.id}: <b>${b.status === 'F' ? 'finalizado' : 'en curso'}</b>
      <br>Retirado: ${euros(b.amountout)}<br>` + (b.status === 'E' ?
      `<button class="ok" onclick="api('finish-batch',{}).then(render)">Vaciar casetes y finalizar cierre</button>` : '')
      : 'No hay ning\u00fan cierre en curso.') + `</div><div class="panel">${levelsTable(s.levels)}</div>`;
  },
};
function render() {
  api('state').then(s => { const v = views[route().name] || views.menu; view.innerHTML = v(s); })
    .catch(e => { view.textContent = 'Sin conexi\u00f3n con el simulador: ' + e; });
}
window.addEventListener('hashchange', render);
setInterval(() => { if (!document.activeElement || document.activeElement.tagName !== 'INPUT') render(); }, 700);
render();
</script></body></html>
)HTML";

}  // namespace sim
