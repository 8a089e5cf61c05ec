<script>
// Mailquill date picker for the Bootstrap page: the jQuery UI date picker on the
// date field named "{#datepicker#}", in the page's language, limited to the years
// {#StartYear#} to {#EndYear#}. The page holds one copy of this script per date field;
// every copy keeps to its own field, so the copies never disturb each other.
(function () {
    var fieldName = "{#datepicker#}";
    var startYear = parseInt("{#StartYear#}", 10);
    var endYear = parseInt("{#EndYear#}", 10);

    // The texts come from the language table. On a page written in a single-byte
    // encoding they may arrive as HTML entities, which a script string does not
    // decode by itself.
    function decode(text) {
        if (text.indexOf("&") < 0) return text;
        var box = document.createElement("textarea");
        box.innerHTML = text;
        return box.value;
    }
    function decodeAll(texts) {
        for (var i = 0; i < texts.length; i++) texts[i] = decode(texts[i]);
        return texts;
    }

    function attach($) {
        var form = document.forms["QVFORM"];
        var input = document.getElementById(fieldName);
        if (!input || input.tagName !== "INPUT") input = form ? form.elements[fieldName] : null;
        if (!input || input.tagName !== "INPUT" || $(input).hasClass("hasDatepicker")) return;

        var thisYear = new Date().getFullYear();
        if (isNaN(startYear)) startYear = thisYear;
        if (isNaN(endYear)) endYear = startYear;
        if (startYear > endYear) {
            var swap = startYear;
            startYear = endYear;
            endYear = swap;
        }

        // Day names as the language table has them, Monday first; the date picker
        // counts from Sunday.
        var shortDays = decodeAll(["{#calMo#}", "{#calTu#}", "{#calWe#}", "{#calTh#}", "{#calFr#}", "{#calSa#}",
                                   "{#calSu#}"]);
        var longDays = decodeAll(["{#longCalMo#}", "{#longCalTu#}", "{#longCalWe#}", "{#longCalTh#}", "{#longCalFr#}",
                                  "{#longCalSa#}", "{#longCalSu#}"]);
        shortDays.unshift(shortDays.pop());
        longDays.unshift(longDays.pop());
        var todayText = decode("{#CaltodayText#}");
        var label = form ? $(form).find("label[for='" + fieldName.replace(/['\\]/g, "\\$&") + "']").text() : "";

        // The field and its calendar button form one Bootstrap input group.
        $(input).wrap("<div class=\"input-group mq-date\"></div>");
        $(input).datepicker({
            dateFormat: "{#calDateFormat#}",
            firstDay: 1,
            changeMonth: true,
            changeYear: true,
            yearRange: startYear + ":" + endYear,
            minDate: new Date(startYear, 0, 1),
            maxDate: new Date(endYear, 11, 31),
            showOtherMonths: true,
            selectOtherMonths: true,
            showButtonPanel: true,
            showOn: "both",
            duration: "fast",
            buttonText: label || "...",
            monthNames: decodeAll(["{#calJan#}", "{#calFeb#}", "{#calMar#}", "{#calApr#}", "{#calMay#}", "{#calJun#}",
                                   "{#calJul#}", "{#calAug#}", "{#calSep#}", "{#calOkt#}", "{#calNov#}", "{#calDez#}"]),
            monthNamesShort: decodeAll(["{#CalShortJan#}", "{#CalShortFeb#}", "{#CalShortMar#}", "{#CalShortApr#}",
                                        "{#CalShortMay#}", "{#CalShortJun#}", "{#CalShortJul#}", "{#CalShortAug#}",
                                        "{#CalShortSep#}", "{#CalShortOkt#}", "{#CalShortNov#}", "{#CalShortDez#}"]),
            dayNames: longDays,
            dayNamesShort: shortDays,
            dayNamesMin: shortDays,
            prevText: decode("{#CalprevText#}"),
            nextText: decode("{#CalnextText#}"),
            currentText: decode("{#CalcurrentText#}"),
            closeText: decode("{#CalcloseText#}"),
            mqPickToday: true,
            // Today's cell names itself when the pointer rests on it.
            beforeShowDay: function (date) {
                var now = new Date();
                var isToday = date.getFullYear() === now.getFullYear() && date.getMonth() === now.getMonth() &&
                    date.getDate() === now.getDate();
                return [true, "", isToday ? todayText : ""];
            }
        });

        // The button the date picker put beside the field becomes the group's
        // button, showing a calendar symbol; the field's label names it.
        var trigger = $(input).siblings(".ui-datepicker-trigger");
        trigger.addClass("btn btn-default").attr("aria-label", trigger.text()).attr("title", trigger.text()).html(
            "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" aria-hidden=\"true\" focusable=\"false\" fill=\"none\"" +
            " stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" +
            "<rect x=\"3\" y=\"5\" width=\"18\" height=\"16\" rx=\"2\"/><path d=\"M3 10h18M8 3v4M16 3v4\"/>" +
            "<path d=\"M7.5 14h2M11 14h2M14.5 14h2M7.5 17.5h2M11 17.5h2\"/></svg>");
        trigger.wrap("<span class=\"input-group-btn\"></span>");
    }

    // The date picker's "today" button only shows today's month; on this page it
    // picks the day as well. Patched once for all copies of this script.
    function pickTodayToo($) {
        var picker = $.datepicker;
        if (picker.mqPicksToday || typeof picker._gotoToday !== "function" ||
            typeof picker._selectDate !== "function" || typeof picker._getInst !== "function") return;
        picker.mqPicksToday = true;
        var gotoToday = picker._gotoToday;
        picker._gotoToday = function (id) {
            gotoToday.apply(this, arguments);
            var inst = this._getInst($(id)[0]);
            if (!inst || inst.inline || !this._get(inst, "mqPickToday")) return;
            inst.currentDay = inst.selectedDay;
            inst.currentMonth = inst.selectedMonth;
            inst.currentYear = inst.selectedYear;
            this._selectDate(id);
        };
    }

    // Without jQuery UI (no connection to the CDN) the field stays a plain text field.
    if (!window.jQuery || !window.jQuery.datepicker) return;
    window.jQuery(function ($) {
        pickTodayToo($);
        attach($);
    });
})();
</script>
