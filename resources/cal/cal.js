<script>
// Mailquill pop-up calendar for the Standard page.
//
// Every date field is followed by a script that defines NAME_Callback and runs
//     NAME_Cal = new DynCal('NAME_Cal', 'NAME_Callback', startYear, endYear);
// The constructor puts a calendar button right after the field; the button opens
// and closes the pop-up with toggleCal(). A click on a day calls the callback with
// the day, the month (1 to 12) and the year.

// Day and month as two digits, the year as it is, arranged in the form's date format.
function formatDate(date, month, year) {
    var day = (Number(date) < 10 ? "0" : "") + Number(date);
    month = (Number(month) < 10 ? "0" : "") + Number(month);
    year = String(year);
    return {#calDateFormat#};
}

function DynCal(objName, callbackName, startYear, endYear) {
    var thisYear = new Date().getFullYear();
    startYear = parseInt(startYear, 10);
    endYear = parseInt(endYear, 10);
    if (isNaN(startYear)) startYear = thisYear;
    if (isNaN(endYear)) endYear = startYear;
    if (startYear > endYear) {
        var swap = startYear;
        startYear = endYear;
        endYear = swap;
    }
    this.objName = objName;
    this.callbackName = callbackName;
    this.startYear = startYear;
    this.endYear = endYear;
    this.popup = null;
    this.visible = false;
    this.input = DynCal.findInput(objName);
    this.button = this.createButton();
    this.showToday();
    DynCal.instances.push(this);
}

DynCal.instances = [];

// The texts come from the language table. On a page written in a single-byte
// encoding they may arrive as HTML entities, which a script string does not
// decode by itself.
DynCal.decode = function (text) {
    if (text.indexOf("&") < 0) return text;
    var box = document.createElement("textarea");
    box.innerHTML = text;
    return box.value;
};
DynCal.monthNames = ["{#calJan#}", "{#calFeb#}", "{#calMar#}", "{#calApr#}", "{#calMay#}", "{#calJun#}",
                     "{#calJul#}", "{#calAug#}", "{#calSep#}", "{#calOkt#}", "{#calNov#}", "{#calDez#}"];
DynCal.dayNames = ["{#calMo#}", "{#calTu#}", "{#calWe#}", "{#calTh#}", "{#calFr#}", "{#calSa#}", "{#calSu#}"];

// The folder of the form mailer. A picture "calendar.png" there, when the server
// has one, replaces the drawn icon on the calendar buttons.
DynCal.formMailerFolder = "{#FORMMAILURL#}";
DynCal.iconState = "";

DynCal.iconSvg =
    '<svg width="18" height="18" viewBox="0 0 24 24" aria-hidden="true" focusable="false" fill="none"' +
    ' stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">' +
    '<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>' +
    '<path d="M7.5 14h2M11 14h2M14.5 14h2M7.5 17.5h2M11 17.5h2"/></svg>';

// The date field this calendar belongs to: the nearest input before the script
// that creates the calendar, or else the form element named like the calendar.
DynCal.findInput = function (objName) {
    var script = document.currentScript;
    if (script) {
        for (var node = script.previousSibling; node; node = node.previousSibling) {
            if (node.nodeType === 1 && node.tagName === "INPUT") return node;
        }
    }
    var form = document.forms["QVFORM"];
    var name = String(objName).replace(/_Cal$/, "");
    if (form && form.elements[name] && form.elements[name].tagName === "INPUT") return form.elements[name];
    return null;
};

DynCal.prototype.createButton = function () {
    var self = this;
    var button = document.createElement("button");
    button.type = "button";
    button.className = "mqcal-button";
    button.setAttribute("aria-haspopup", "dialog");
    button.setAttribute("aria-expanded", "false");
    button.innerHTML = DynCal.iconSvg;
    button.addEventListener("click", function () { self.toggleCal(); });
    var anchor = this.input || document.currentScript;
    if (anchor && anchor.parentNode) {
        if (this.input) {
            // Field and button stay on one line.
            var wrap = document.createElement("span");
            wrap.className = "mqcal-wrap";
            anchor.parentNode.insertBefore(wrap, anchor);
            wrap.appendChild(anchor);
            wrap.appendChild(button);
        } else {
            anchor.parentNode.insertBefore(button, anchor);
        }
    }
    DynCal.loadIcon();
    return button;
};

DynCal.loadIcon = function () {
    if (DynCal.iconState !== "" || !/^https?:\/\//i.test(DynCal.formMailerFolder)) return;
    DynCal.iconState = "loading";
    var picture = new Image();
    picture.onload = function () {
        if (!picture.naturalWidth) return;
        DynCal.iconState = "loaded";
        for (var i = 0; i < DynCal.instances.length; i++) {
            DynCal.instances[i].button.innerHTML = '<img src="' + picture.src + '" alt="" width="18" height="18">';
        }
    };
    picture.onerror = function () { DynCal.iconState = "missing"; };
    picture.src = DynCal.formMailerFolder + "calendar.png";
};

// Shows the month of today, or the nearest month inside the allowed years.
DynCal.prototype.showToday = function () {
    var today = new Date();
    this.year = today.getFullYear();
    this.month = today.getMonth();
    if (this.year < this.startYear) {
        this.year = this.startYear;
        this.month = 0;
    } else if (this.year > this.endYear) {
        this.year = this.endYear;
        this.month = 11;
    }
};

DynCal.prototype.toggleCal = function () {
    if (this.visible) this.hide();
    else this.show();
};

DynCal.prototype.show = function () {
    for (var i = 0; i < DynCal.instances.length; i++) {
        if (DynCal.instances[i] !== this && DynCal.instances[i].visible) DynCal.instances[i].hide();
    }
    if (!this.popup) this.build();
    this.render();
    this.popup.style.display = "block";
    this.visible = true;
    this.button.setAttribute("aria-expanded", "true");
    this.place();
    DynCal.listen();
};

DynCal.prototype.hide = function () {
    if (this.popup) this.popup.style.display = "none";
    this.visible = false;
    this.button.setAttribute("aria-expanded", "false");
};

DynCal.prototype.build = function () {
    var self = this;
    var popup = document.createElement("div");
    popup.className = "mqcal-popup";
    popup.setAttribute("role", "dialog");
    popup.style.display = "none";

    var head = document.createElement("div");
    head.className = "mqcal-head";
    function navButton(text, cls, step) {
        var b = document.createElement("button");
        b.type = "button";
        b.className = "mqcal-nav " + cls;
        b.textContent = text;
        b.addEventListener("click", function () { self.go(step); });
        head.appendChild(b);
        return b;
    }
    this.prevYearButton = navButton("\u00ab", "mqcal-prev-year", -12);
    this.prevMonthButton = navButton("\u2039", "mqcal-prev-month", -1);
    this.title = document.createElement("span");
    this.title.className = "mqcal-title";
    head.appendChild(this.title);
    this.nextMonthButton = navButton("\u203a", "mqcal-next-month", 1);
    this.nextYearButton = navButton("\u00bb", "mqcal-next-year", 12);
    popup.appendChild(head);

    var grid = document.createElement("table");
    grid.className = "mqcal-grid";
    var headRow = grid.createTHead().insertRow(-1);
    for (var d = 0; d < 7; d++) {
        var th = document.createElement("th");
        th.textContent = DynCal.decode(DynCal.dayNames[d]);
        if (d >= 5) th.className = "mqcal-weekend";
        headRow.appendChild(th);
    }
    this.body = document.createElement("tbody");
    grid.appendChild(this.body);
    popup.appendChild(grid);

    popup.addEventListener("keydown", function (event) {
        if (event.key === "Escape") {
            self.hide();
            self.button.focus();
        }
    });
    document.body.appendChild(popup);
    this.popup = popup;
};

// Moves the shown month by STEP months, never past the allowed years.
DynCal.prototype.go = function (step) {
    var index = this.year * 12 + this.month + step;
    var first = this.startYear * 12;
    var last = this.endYear * 12 + 11;
    if (index < first) index = first;
    if (index > last) index = last;
    this.year = Math.floor(index / 12);
    this.month = index % 12;
    this.render();
};

DynCal.prototype.render = function () {
    var self = this;
    var index = this.year * 12 + this.month;
    this.prevMonthButton.disabled = index <= this.startYear * 12;
    this.prevYearButton.disabled = this.year <= this.startYear;
    this.nextMonthButton.disabled = index >= this.endYear * 12 + 11;
    this.nextYearButton.disabled = this.year >= this.endYear;
    this.title.textContent = DynCal.decode(DynCal.monthNames[this.month]) + " " + this.year;

    var today = new Date();
    var chosen = this.input ? this.input.value : "";
    var daysInMonth = new Date(this.year, this.month + 1, 0).getDate();
    var lead = (new Date(this.year, this.month, 1).getDay() + 6) % 7;  // Monday first
    while (this.body.rows.length) this.body.deleteRow(0);
    var row = null;
    for (var cell = 0; cell < 42; cell++) {
        if (cell % 7 === 0) {
            if (cell - lead >= daysInMonth) break;
            row = this.body.insertRow(-1);
        }
        var td = row.insertCell(-1);
        var day = cell - lead + 1;
        if (day < 1 || day > daysInMonth) continue;
        var b = document.createElement("button");
        b.type = "button";
        b.className = "mqcal-day";
        if (cell % 7 >= 5) b.className += " mqcal-weekend";
        if (day === today.getDate() && this.month === today.getMonth() && this.year === today.getFullYear()) {
            b.className += " mqcal-today";
            b.setAttribute("aria-current", "date");
        }
        if (chosen !== "" && chosen === formatDate(day, this.month + 1, this.year)) b.className += " mqcal-selected";
        b.textContent = String(day);
        b.setAttribute("data-day", String(day));
        b.addEventListener("click", (function (d) {
            return function () { self.pick(d); };
        })(day));
        td.appendChild(b);
    }
};

DynCal.prototype.pick = function (day) {
    var callback = window[this.callbackName];
    if (typeof callback === "function") {
        callback(day, this.month + 1, this.year);
    } else {
        if (this.input) this.input.value = formatDate(day, this.month + 1, this.year);
        this.hide();
    }
    if (this.input && this.visible === false) this.input.focus();
};

// Below the field (or the button), kept inside the window where it fits.
DynCal.prototype.place = function () {
    var target = this.input || this.button;
    var rect = target.getBoundingClientRect();
    var left = rect.left + window.pageXOffset;
    var top = rect.bottom + window.pageYOffset + 4;
    var width = this.popup.offsetWidth;
    var room = document.documentElement.clientWidth + window.pageXOffset - 8;
    if (left + width > room) left = Math.max(window.pageXOffset + 8, room - width);
    this.popup.style.left = left + "px";
    this.popup.style.top = top + "px";
};

// One set of page listeners for every calendar: a click elsewhere or the Escape
// key closes an open pop-up; a change of the window size moves it along.
DynCal.listen = function () {
    if (DynCal.listening) return;
    DynCal.listening = true;
    document.addEventListener("mousedown", function (event) {
        for (var i = 0; i < DynCal.instances.length; i++) {
            var cal = DynCal.instances[i];
            if (!cal.visible) continue;
            if (cal.popup.contains(event.target) || cal.button.contains(event.target)) continue;
            cal.hide();
        }
    });
    document.addEventListener("keydown", function (event) {
        if (event.key !== "Escape") return;
        for (var i = 0; i < DynCal.instances.length; i++) {
            if (DynCal.instances[i].visible) DynCal.instances[i].hide();
        }
    });
    window.addEventListener("resize", function () {
        for (var i = 0; i < DynCal.instances.length; i++) {
            if (DynCal.instances[i].visible) DynCal.instances[i].place();
        }
    });
};
</script>
