#include "app/inspector.h"

#include <algorithm>

#include "platform/engine/closest_name.h"
#include "platform/engine/engine.h"
#include "platform/fsm/fsm.h"

namespace kestrane {

namespace {

using json = nlohmann::json;

HttpResponse error(int status, const std::string& message) { return {status, "application/json", json{{"error", message}}.dump()}; }

std::vector<Fsm*> machines() {
  std::vector<Fsm*> out, on;
  for (GameObject* o : engine().objects()) {
    if (!o->alive()) continue;
    on.clear();
    o->GetComponents(on);
    out.insert(out.end(), on.begin(), on.end());
  }
  return out;
}

// The events a machine answers: those of its states' transitions and of its global ones.
std::vector<std::string> eventsOf(const Fsm& m) {
  std::vector<std::string> out;
  auto add = [&](const FsmEvent& e) {
    if (!e.IsNone() && std::find(out.begin(), out.end(), e.name()) == out.end()) out.push_back(e.name());
  };
  for (const auto& s : m.states())
    for (const FsmTransition& t : s->transitions) add(t.event);
  for (const FsmTransition& t : m.globalTransitions()) add(t.event);
  return out;
}

json transitions(const std::vector<FsmTransition>& list) {
  json out = json::array();
  for (const FsmTransition& t : list)
    if (t.to) out.push_back({{"event", t.event.name()}, {"to", t.to->name}});
  return out;
}

}  // namespace

bool Inspector::start(uint16_t port, std::string& message) { return server_.listen(port, message); }

void Inspector::listen() {
  engine().trace = [this](const std::string& line) {
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    log_.push_back(std::move(j));
    while (log_.size() > kLogLines) log_.pop_front();
  };
}

void Inspector::poll() {
  server_.poll([this](const HttpRequest& r) { return handle(r); });
}

bool Inspector::runFrame() {
  if (!paused_) return true;
  if (steps_ <= 0) return false;
  --steps_;
  return true;
}

json Inspector::state() const {
  json ms = json::array();
  for (Fsm* m : machines()) {
    json states = json::array();
    for (const auto& s : m->states()) states.push_back({{"name", s->name}, {"transitions", transitions(s->transitions)}});
    ms.push_back({{"path", m->path()},
                  {"states", std::move(states)},
                  {"global", transitions(m->globalTransitions())},
                  {"active", m->activeState() ? json(m->activeState()->name) : json(nullptr)},
                  {"variables", m->variables.dump()},
                  {"events", eventsOf(*m)}});
  }
  return {{"frame", engine().time.frameCount}, {"paused", paused_}, {"machines", std::move(ms)},
          {"log", json(std::vector<json>(log_.begin(), log_.end()))}};
}

HttpResponse Inspector::handle(const HttpRequest& r) {
  const std::string port = std::to_string(server_.port());
  if (r.host != "127.0.0.1:" + port && r.host != "localhost:" + port) return error(403, "the Host must be this server");
  if (r.path == "/" || r.path == "/state") {
    if (r.method != "GET") return error(405, "GET only");
    if (r.path == "/") return {200, "text/html; charset=utf-8", inspectorPage()};
    return {200, "application/json", state().dump()};
  }
  if (r.path == "/pause" || r.path == "/resume" || r.path == "/step" || r.path == "/event") {
    if (r.method != "POST") return error(405, "POST only");
    if (r.contentType.rfind("application/json", 0) != 0) return error(415, "a JSON body (Content-Type: application/json)");
    return command(r.path, r.body);
  }
  return error(404, "no such page: /, /state, /pause, /resume, /step and /event are all there is");
}

HttpResponse Inspector::command(const std::string& path, const std::string& body) {
  if (path == "/event") return sendEvent(body);
  if (path == "/pause") {
    paused_ = true;
  } else if (path == "/resume") {
    paused_ = false;
    steps_ = 0;
  } else {  // a step pauses, then lets one frame run
    paused_ = true;
    steps_ = std::min(steps_ + 1, 1000);
  }
  return {200, "application/json", json{{"paused", paused_}}.dump()};
}

HttpResponse Inspector::sendEvent(const std::string& body) {
  const json j = json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("machine") || !j["machine"].is_string() || !j.contains("event") ||
      !j["event"].is_string())
    return error(400, "a body {\"machine\": PATH, \"event\": NAME}");
  const std::string path = j["machine"].get<std::string>(), event = j["event"].get<std::string>();
  std::vector<std::string> paths;
  for (Fsm* m : machines()) {
    if (m->path() != path) {
      paths.push_back(m->path());
      continue;
    }
    const std::vector<std::string> events = eventsOf(*m);
    if (std::find(events.begin(), events.end(), event) == events.end())
      return error(400, "machine " + path + " answers no event \"" + event + "\"" + didYouMean(event, events));
    const FsmState* before = m->activeState();
    m->SendEvent(event);
    engine().log.info("inspector: sent " + event + " to " + path);
    const FsmState* after = m->activeState();
    json told{{"sent", event}, {"machine", path}, {"changed", before != after}};
    if (after) told["active"] = after->name;
    return {200, "application/json", told.dump()};
  }
  return error(400, "no machine " + path + " in the scene" + didYouMean(path, paths));
}

const char* inspectorPage() {
  return R"PAGE(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Kestrane inspector</title>
<style>
body{font:14px system-ui,sans-serif;margin:0;background:#10131c;color:#dde3f0}
header{display:flex;gap:12px;align-items:center;padding:10px 16px;background:#1b2030}
button{font:inherit;padding:4px 12px;border-radius:4px;border:1px solid #4a5578;background:#263052;color:#fff;cursor:pointer}
#status{margin-left:auto}
main{display:grid;grid-template-columns:1fr 340px;gap:16px;padding:16px}
.machine{background:#171c2a;border-radius:6px;padding:10px;margin-bottom:16px}
.machine h2{font-size:15px;margin:0 0 6px}
svg .state rect{fill:#27304a;stroke:#6b78a3}
svg .state.active rect{fill:#e0a030;stroke:#ffd27a}
svg .state text{fill:#fff;font-size:12px}
svg .state.active text{fill:#10131c;font-weight:bold}
svg line{stroke:#6b78a3;marker-end:url(#arrow)}
svg .label{fill:#9fb0d8;font-size:10px}
table{border-collapse:collapse;font-size:12px}
td{padding:1px 8px 1px 0;vertical-align:top}
#log{font:12px ui-monospace,monospace;white-space:pre;background:#171c2a;padding:8px;border-radius:6px;max-height:70vh;overflow:auto}
</style></head><body>
<header><strong>Kestrane inspector</strong>
<button id="pause">Pause</button><button id="step">Step one frame</button>
<span id="status">connecting…</span></header>
<main><section id="machines"></section><aside><h3>Events</h3><div id="log"></div></aside></main>
<script>
const post=(p,b)=>fetch(p,{method:'POST',headers:{'Content-Type':'application/json'},body:JSON.stringify(b||{})}).then(r=>r.json());
let paused=false;
document.getElementById('pause').onclick=()=>post(paused?'/resume':'/pause').then(refresh);
document.getElementById('step').onclick=()=>post('/step').then(refresh);
const esc=s=>String(s).replace(/[&<>"']/g,c=>({'&':'&amp;','<':'&lt;','>':'&gt;','"':'&quot;',"'":'&#39;'}[c]));
function graph(m){
  const n=m.states.length,w=520,h=Math.max(160,70*Math.ceil(n/3)+40),pos={};
  m.states.forEach((s,i)=>{const a=2*Math.PI*i/Math.max(n,1)-Math.PI/2;pos[s.name]=[w/2+(w/2-80)*Math.cos(a),h/2+(h/2-30)*Math.sin(a)];});
  let g=`<svg width="${w}" height="${h}" role="img"><defs><marker id="arrow" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="6" markerHeight="6" orient="auto"><path d="M0,0L10,5L0,10z" fill="#6b78a3"/></marker></defs>`;
  m.states.forEach(s=>s.transitions.forEach(t=>{const a=pos[s.name],b=pos[t.to];if(!a||!b||a===b)return;
    // Each edge keeps to its right, so that A to B and B to A do not overlap, and is named a third of the way along.
    const dx=b[0]-a[0],dy=b[1]-a[1],l=Math.hypot(dx,dy)||1,k=Math.min(55/l,0.45),ox=-dy/l*7,oy=dx/l*7;
    g+=`<line x1="${a[0]+dx*k+ox}" y1="${a[1]+dy*k+oy}" x2="${b[0]-dx*k+ox}" y2="${b[1]-dy*k+oy}"/><text class="label" x="${a[0]+dx*0.38+ox*2.2}" y="${a[1]+dy*0.38+oy*2.2+3}" text-anchor="middle">${esc(t.event)}</text>`;}));
  m.states.forEach(s=>{const p=pos[s.name];g+=`<g class="state" data-state="${esc(s.name)}"><rect x="${p[0]-52}" y="${p[1]-15}" width="104" height="30" rx="8"/><text x="${p[0]}" y="${p[1]+4}" text-anchor="middle">${esc(s.name)}</text></g>`;});
  return g+'</svg>';
}
let shape='';
// The cards are built when the machines change; otherwise only what moves is written, so that
// a select being used or a button being pressed stays where it is.
function build(st){
  const box=document.getElementById('machines');
  box.innerHTML=st.machines.map((m,i)=>`<div class="machine" data-machine="${esc(m.path)}"><h2>${esc(m.path)} — <span class="active-name"></span></h2>${graph(m)}
   <table class="vars"></table>
   ${m.events.length?`<p><select>${m.events.map(e=>`<option>${esc(e)}</option>`).join('')}</select> <button class="send">Send event</button></p>`:''}</div>`).join('');
  box.querySelectorAll('.machine').forEach(card=>{const b=card.querySelector('button.send');
    if(b)b.onclick=()=>post('/event',{machine:card.dataset.machine,event:card.querySelector('select').value}).then(refresh);});
}
function render(st){
  paused=st.paused;
  document.getElementById('pause').textContent=paused?'Resume':'Pause';
  document.getElementById('status').textContent=`frame ${st.frame}${paused?' — paused':''}`;
  const now=JSON.stringify(st.machines.map(m=>[m.path,m.states,m.global,m.events]));
  if(now!==shape){shape=now;build(st);}
  const cards=document.querySelectorAll('.machine');
  st.machines.forEach((m,i)=>{const card=cards[i];
    card.querySelector('.active-name').textContent=m.active??'(not started)';
    card.querySelectorAll('.state').forEach(g=>g.classList.toggle('active',g.dataset.state===m.active));
    card.querySelector('.vars').innerHTML=Object.entries(m.variables).map(([k,v])=>`<tr><td>${esc(k)}</td><td class="value">${esc(JSON.stringify(v))}</td></tr>`).join('');});
  document.getElementById('log').textContent=st.log.slice().reverse().map(l=>`${l.frame}  ${l.fsm}  ${l.event||'(start)'}: ${l.from??'—'} → ${l.to}`).join('\n');
}
function refresh(){return fetch('/state').then(r=>r.json()).then(render).catch(()=>{document.getElementById('status').textContent='the game has stopped';});}
refresh();setInterval(refresh,250);
</script></body></html>
)PAGE";
}

}  // namespace kestrane
