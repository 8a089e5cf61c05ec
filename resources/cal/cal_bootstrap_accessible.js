<script>
// The date fields of the Bootstrap page for every visitor: instead of the
// jQuery UI date picker, whose days a screen reader never hears, each date
// field gets the calendar of cal.js with its keyboard and names
// (cal_accessible.js): a button named after the field opens a dialog whose
// days are buttons, the arrow keys walk them, Page Up and Page Down change
// the month (with Shift the year), Enter takes the day and Escape closes it.
// The field stays a text field that takes a typed date. Field and button
// form one Bootstrap input group.
function mqCalendarInGroup(fieldName, from, to) {
    if (typeof DynCal !== "function") return;
    function attach() {
        var form = document.forms["QVFORM"];
        var input = form ? form.elements[fieldName] : null;
        if (!input || input.tagName !== "INPUT" || input.mqCalendar) return;
        input.mqCalendar = new DynCal(fieldName + "_Cal", fieldName + "_Callback", from, to);
        var button = input.mqCalendar.button;
        var wrap = button.parentNode;
        if (!wrap || wrap.className !== "mqcal-wrap") return;
        wrap.className = "input-group mq-date";
        var group = document.createElement("span");
        group.className = "input-group-btn";
        wrap.insertBefore(group, button);
        group.appendChild(button);
        button.className = "btn btn-default mqcal-trigger";
    }
    // The fields come after the head, where this script stands.
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", attach);
    else attach();
}
</script>
