<script>
// The date picker of the date field "{#datepicker#}", for the years {#StartYear#} to {#EndYear#}.
if (typeof mqDatePicker == "function") mqDatePicker("{#datepicker#}", "{#StartYear#}", "{#EndYear#}", "{#calDateFormat#}",
    ["{#calJan#}", "{#calFeb#}", "{#calMar#}", "{#calApr#}", "{#calMay#}", "{#calJun#}", "{#calJul#}", "{#calAug#}",
     "{#calSep#}", "{#calOkt#}", "{#calNov#}", "{#calDez#}"],
    ["{#CalShortJan#}", "{#CalShortFeb#}", "{#CalShortMar#}", "{#CalShortApr#}", "{#CalShortMay#}", "{#CalShortJun#}",
     "{#CalShortJul#}", "{#CalShortAug#}", "{#CalShortSep#}", "{#CalShortOkt#}", "{#CalShortNov#}", "{#CalShortDez#}"],
    ["{#calMo#}", "{#calTu#}", "{#calWe#}", "{#calTh#}", "{#calFr#}", "{#calSa#}", "{#calSu#}"],
    ["{#longCalMo#}", "{#longCalTu#}", "{#longCalWe#}", "{#longCalTh#}", "{#longCalFr#}", "{#longCalSa#}",
     "{#longCalSu#}"],
    ["{#CalprevText#}", "{#CalnextText#}", "{#CalcurrentText#}", "{#CalcloseText#}", "{#CaltodayText#}"]);
</script>
