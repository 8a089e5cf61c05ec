<script>
// Loads a new captcha picture from the form mailer. The time stamp makes every
// address new, so neither the browser nor a proxy answers from its cache.
// The picture carries the id "mq_captcha_img" (any picture drawn by the form
// mailer's captcha action will do) and the code input is named "captcha_code".
function RefreshCaptcha() {
    var picture = document.getElementById("mq_captcha_img") ||
                  document.querySelector('img[src*="action=captcha"]');
    if (!picture) return false;
    var link = "{#CAPTCHALINK#}";
    picture.src = link + (link.indexOf("?") >= 0 ? "&" : "?") + "refresh=" + new Date().getTime();
    var form = document.forms["QVFORM"];
    var code = document.getElementById("captcha_code") || (form && form.elements["captcha_code"]);
    if (code && code.focus) {
        code.value = "";
        code.focus();
    }
    return false;
}
</script>
