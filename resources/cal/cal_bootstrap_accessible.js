<script>
// The date pickers of the Bootstrap page for every visitor: the pop-up is a
// dialog named after its date field, its month and year lists and the days it
// cannot pick say what they are, and each calendar button is named after its
// field. The keys are the date picker's own: with the focus in the date field,
// Page Up and Page Down change the month, Ctrl with the arrow keys the day,
// Enter takes the day and Escape closes the pop-up.
(function ($) {
    if (!$ || !$.datepicker || $.datepicker.mqNamed) return;
    $.datepicker.mqNamed = true;
    // Texts of a single-byte page may arrive as HTML entities, which a script string does not decode.
    function decode(text) {
        if (text.indexOf("&") < 0) return text;
        var box = document.createElement("textarea");
        box.innerHTML = text;
        return box.value;
    }
    var chooseDate = decode("{#calChooseDate#}"), month = decode("{#calMonth#}"), year = decode("{#calYear#}");

    function labelOf(input) {
        var labels = input && input.labels;
        if (!labels || !labels.length) return "";
        return $(labels[0]).text().replace(/\s+/g, " ").replace(/^ | $/g, "");
    }

    var update = $.datepicker._updateDatepicker;
    if (typeof update === "function") {
        $.datepicker._updateDatepicker = function (inst) {
            var result = update.apply(this, arguments);
            var picker = inst && inst.dpDiv;
            if (picker) {
                picker.attr({ role: "dialog", "aria-label": labelOf(inst.input && inst.input[0]) || chooseDate });
                picker.find(".ui-datepicker-month").attr("aria-label", month);
                picker.find(".ui-datepicker-year").attr("aria-label", year);
                picker.find("td.ui-state-disabled .ui-state-default").attr("aria-disabled", "true");
            }
            return result;
        };
    }

    $(function () {
        $(".mq-date .ui-datepicker-trigger").each(function () {
            var label = labelOf($(this).closest(".mq-date").find("input")[0]);
            var name = chooseDate + (label ? ": " + label : "");
            $(this).attr({ "aria-label": name, title: name });
        });
    });
})(window.jQuery);
</script>
