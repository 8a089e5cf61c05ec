<script>
// The pop-up calendar of the Standard page (cal.js) for every visitor. The
// calendar button and the pop-up are named after the date field's label; the
// pop-up is a dialog that keeps the focus while it is open. In it the arrow
// keys move a day or a week, Page Up and Page Down a month (with Shift a year),
// Home and End go to the week's first and last day, and Enter or the space bar
// picks the day and gives the focus back to the date field; Escape closes the
// pop-up and gives the focus back to the calendar button. The date field stays
// a text field that takes a typed date.
(function () {
    if (typeof DynCal !== "function" || DynCal.mqKeyboard) return;
    DynCal.mqKeyboard = true;

    var texts = {
        chooseDate: DynCal.decode("{#calChooseDate#}"),
        prevYear: DynCal.decode("{#calPrevYear#}"),
        prevMonth: DynCal.decode("{#calPrevMonth#}"),
        nextMonth: DynCal.decode("{#calNextMonth#}"),
        nextYear: DynCal.decode("{#calNextYear#}")
    };

    function labelOf(input) {
        var labels = input && input.labels;
        if (!labels || !labels.length) return "";
        return labels[0].textContent.replace(/\s+/g, " ").replace(/^ | $/g, "");
    }

    var createButton = DynCal.prototype.createButton;
    DynCal.prototype.createButton = function () {
        var button = createButton.apply(this, arguments);
        var label = labelOf(this.input);
        var name = texts.chooseDate + (label ? ": " + label : "");
        button.setAttribute("aria-label", name);
        button.title = name;
        return button;
    };

    var build = DynCal.prototype.build;
    DynCal.prototype.build = function () {
        build.apply(this, arguments);
        var self = this;
        this.popup.setAttribute("aria-label", labelOf(this.input) || texts.chooseDate);
        this.popup.setAttribute("aria-modal", "true");
        this.prevYearButton.setAttribute("aria-label", texts.prevYear);
        this.prevMonthButton.setAttribute("aria-label", texts.prevMonth);
        this.nextMonthButton.setAttribute("aria-label", texts.nextMonth);
        this.nextYearButton.setAttribute("aria-label", texts.nextYear);
        this.title.setAttribute("aria-live", "polite");
        this.popup.addEventListener("keydown", function (event) { self.keyInPopup(event); });
    };

    // The day that has the focus in the grid: the chosen date when the month
    // shows it, else today, else the first.
    DynCal.prototype.startDay = function () {
        var chosen = this.input ? this.input.value : "";
        var daysInMonth = new Date(this.year, this.month + 1, 0).getDate();
        for (var day = 1; chosen !== "" && day <= daysInMonth; day++) {
            if (formatDate(day, this.month + 1, this.year) === chosen) return day;
        }
        var today = new Date();
        if (today.getFullYear() === this.year && today.getMonth() === this.month) return today.getDate();
        return 1;
    };

    var render = DynCal.prototype.render;
    DynCal.prototype.render = function () {
        render.apply(this, arguments);
        var daysInMonth = new Date(this.year, this.month + 1, 0).getDate();
        if (!this.activeDay) this.activeDay = this.startDay();
        if (this.activeDay > daysInMonth) this.activeDay = daysInMonth;
        var month = DynCal.decode(DynCal.monthNames[this.month]);
        var days = this.body.querySelectorAll(".mqcal-day");
        for (var i = 0; i < days.length; i++) {
            var day = Number(days[i].getAttribute("data-day"));
            days[i].setAttribute("aria-label", day + " " + month + " " + this.year);
            days[i].tabIndex = day === this.activeDay ? 0 : -1;
        }
    };

    var show = DynCal.prototype.show;
    DynCal.prototype.show = function () {
        this.activeDay = 0;
        show.apply(this, arguments);
        this.focusDay();
    };

    DynCal.prototype.focusDay = function () {
        var button = this.body.querySelector('.mqcal-day[data-day="' + this.activeDay + '"]');
        if (button) button.focus();
    };

    // Shows the month of DATE, kept inside the allowed years, with its day focused.
    DynCal.prototype.moveTo = function (date) {
        var first = new Date(this.startYear, 0, 1);
        var last = new Date(this.endYear, 11, 31);
        if (date < first) date = first;
        if (date > last) date = last;
        this.year = date.getFullYear();
        this.month = date.getMonth();
        this.activeDay = date.getDate();
        this.render();
        this.focusDay();
    };

    DynCal.prototype.keyInPopup = function (event) {
        if (event.key === "Tab") {
            // The focus goes round the pop-up's buttons while it is open.
            var stops = [];
            var candidates = this.popup.querySelectorAll("button");
            for (var i = 0; i < candidates.length; i++) {
                if (!candidates[i].disabled && candidates[i].tabIndex >= 0) stops.push(candidates[i]);
            }
            if (!stops.length) return;
            var at = stops.indexOf(document.activeElement);
            var next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
            stops[next].focus();
            event.preventDefault();
            return;
        }
        var target = event.target;
        if (!target || !target.classList || !target.classList.contains("mqcal-day")) return;
        var day = Number(target.getAttribute("data-day"));
        var date = new Date(this.year, this.month, day);
        var weekday = (date.getDay() + 6) % 7;  // Monday first
        var steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7, Home: -weekday, End: 6 - weekday };
        if (steps.hasOwnProperty(event.key)) {
            date.setDate(day + steps[event.key]);
        } else if (event.key === "PageUp" || event.key === "PageDown") {
            var months = (event.key === "PageUp" ? -1 : 1) * (event.shiftKey ? 12 : 1);
            var shown = new Date(this.year, this.month + months, 1);
            var length = new Date(shown.getFullYear(), shown.getMonth() + 1, 0).getDate();
            date = new Date(shown.getFullYear(), shown.getMonth(), Math.min(day, length));
        } else {
            return;
        }
        event.preventDefault();
        this.moveTo(date);
    };
})();
</script>
