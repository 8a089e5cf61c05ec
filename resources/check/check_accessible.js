// The page's check, for every visitor. A refused send shows every problem at
// once: in the summary at the top of the form (a heading and a link to each
// field; it takes the focus, so that a screen reader reads it) and in a
// message beside each field, tied to it by aria-describedby and marked
// aria-invalid. A message goes as soon as its field is right. No alert.
var mqRefusals = null;
var mqRechecking = false;

// The controls of FIELD: one element, a group's list of buttons or an array of boxes.
function mqControls(field) {
    if (!field) return [];
    if (field.tagName) return [field];
    var controls = [];
    for (var i = 0; i < field.length; i++) {
        if (field[i] && field[i].tagName) controls.push(field[i]);
    }
    return controls;
}

function mqCheckStart() {
    mqRefusals = [];
}

// Refuses the field NAME (its controls FIELD) with MESSAGE, the page's own
// text (it may hold HTML entities).
function mqRefuse(name, field, message) {
    var controls = mqControls(field);
    if (controls.length && mqRefusals) mqRefusals.push({ id: "mq-" + name + "-error", controls: controls, message: message });
}

// The captcha: the browser's work (mqWork, when the page has it) solved or
// still solving it, or else its code typed in.
function mqCheckCaptcha(message) {
    var form = document.forms["QVFORM"];
    var code = form && form.elements["captcha_code"];
    var work = window.mqWork;
    if (!code || (work && (work.state == "done" || work.state == "working"))) return;
    if (code.value.replace(/\s+/g, "") == "") mqRefuse("captcha_code", code, message);
}

// Ends the check: true when the form may go. While the visitor edits a
// refused field, the check runs again only to take away what is right now.
function mqCheckEnd() {
    var refusals = mqRefusals || [];
    mqRefusals = null;
    if (mqRechecking) {
        mqKeepRefused(refusals);
        return refusals.length == 0;
    }
    mqShowRefusals(refusals);
    if (refusals.length) return false;
    // Everything is right, but the browser still works on the captcha: the form goes when it is done.
    if (window.mqWork && window.mqWork.state == "working") {
        window.mqWork.wait();
        return false;
    }
    return true;
}

// A message as text: its entities read, its tags (from a caption) dropped.
function mqPlainText(message) {
    var reader = document.createElement("textarea");
    reader.innerHTML = String(message).replace(/<[^>]*>/g, "");
    return reader.value;
}

// Where a field's message goes: at the top of the cell or column that holds
// the field, so that a group of buttons gets one message above them all.
function mqMessagePlace(control) {
    var row = control.closest ? control.closest("tr, .row") : null;
    return row && row.lastElementChild && row.lastElementChild.contains(control) ? row.lastElementChild : control.parentNode;
}

function mqDescribedBy(control, id, on) {
    var ids = (control.getAttribute("aria-describedby") || "").split(/\s+/).filter(function (part) {
        return part && part != id;
    });
    if (on) ids.unshift(id);
    if (ids.length) control.setAttribute("aria-describedby", ids.join(" "));
    else control.removeAttribute("aria-describedby");
}

function mqMark(refusal, text) {
    var first = refusal.controls[0];
    var id = refusal.id;
    var message = document.getElementById(id);
    if (!message) {
        message = document.createElement("p");
        message.id = id;
        message.className = "mq-error";
        var place = mqMessagePlace(first);
        place.insertBefore(message, place.firstChild);
    }
    message.textContent = "";
    var sign = document.createElement("span");
    sign.setAttribute("aria-hidden", "true");
    sign.textContent = "\u26A0 ";
    message.appendChild(sign);
    message.appendChild(document.createTextNode(text));
    for (var i = 0; i < refusal.controls.length; i++) {
        refusal.controls[i].setAttribute("aria-invalid", "true");
        mqDescribedBy(refusal.controls[i], id, true);
    }
}

// Takes the mark of the field whose message is MESSAGE off its controls, the message and its line in the summary.
function mqUnmark(message) {
    var form = document.forms["QVFORM"];
    var controls = form ? form.querySelectorAll("[aria-describedby~='" + message.id + "']") : [];
    for (var i = 0; i < controls.length; i++) {
        controls[i].removeAttribute("aria-invalid");
        mqDescribedBy(controls[i], message.id, false);
    }
    var line = document.querySelector("#mq-errors li[data-mq-error='" + message.id + "']");
    if (line) line.parentNode.removeChild(line);
    message.parentNode.removeChild(message);
}

function mqShowSummary(shown) {
    var row = document.getElementById("mq-errors-row");
    if (row) row.hidden = !shown;
}

function mqShowRefusals(refusals) {
    var old = document.querySelectorAll("p.mq-error");
    for (var i = 0; i < old.length; i++) mqUnmark(old[i]);
    var summary = document.getElementById("mq-errors");
    var list = summary ? summary.querySelector("ul") : null;
    for (var j = 0; j < refusals.length; j++) {
        var refusal = refusals[j];
        var text = mqPlainText(refusal.message);
        mqMark(refusal, text);
        if (!list) continue;
        var line = document.createElement("li");
        line.setAttribute("data-mq-error", refusal.id);
        var link = document.createElement("a");
        link.href = "#" + refusal.controls[0].id;
        link.textContent = text;
        link.addEventListener("click", (function (control) {
            return function (event) {
                event.preventDefault();
                control.focus();
            };
        })(refusal.controls[0]));
        line.appendChild(link);
        list.appendChild(line);
    }
    mqShowSummary(refusals.length > 0);
    if (!refusals.length) return;
    if (summary) summary.focus();
    else refusals[0].controls[0].focus();
}

// After an edit: every shown message whose field is now right goes.
function mqKeepRefused(refusals) {
    var still = {};
    for (var i = 0; i < refusals.length; i++) still[refusals[i].id] = true;
    var shown = document.querySelectorAll("p.mq-error");
    for (var j = 0; j < shown.length; j++) {
        if (!still[shown[j].id]) mqUnmark(shown[j]);
    }
    if (!document.querySelector("p.mq-error")) mqShowSummary(false);
}

function mqRecheck(event) {
    var field = event.target;
    if (!field || !field.getAttribute || field.getAttribute("aria-invalid") != "true") return;
    if (typeof chkFormular != "function") return;
    mqRechecking = true;
    try {
        chkFormular();
    } catch (e) {
        // A broken check must not stop the visitor typing.
    } finally {
        mqRechecking = false;
        mqRefusals = null;
    }
}

if (!window.mqWatchesRefused) {
    window.mqWatchesRefused = true;
    document.addEventListener("input", mqRecheck, true);
    document.addEventListener("change", mqRecheck, true);
    // A date picked in a calendar goes into its field without either event:
    // the field is looked at again as the focus comes back to it or leaves it.
    document.addEventListener("focusin", mqRecheck, true);
    document.addEventListener("focusout", mqRecheck, true);
    // The page's own check speaks the page's language: the browser's check
    // (of an e-mail input, say) is for a page without script.
    document.addEventListener("DOMContentLoaded", function () {
        var form = document.forms["QVFORM"];
        if (form) form.noValidate = true;
    });
}
