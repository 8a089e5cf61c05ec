<script>
// The captcha for every visitor: instead of the visitor reading the picture,
// the browser does a little work for the form mailer. It asks the form mailer
// for a challenge, looks for a number that makes the SHA-256 hash of
// "challenge:number" begin with the asked-for count of zero bits, and sends
// "challenge:number" with the form (the input "mq_work"). Nobody has to see,
// hear or type anything; a robot that only posts forms has to fetch a fresh
// challenge and do the work for every post. Without script, or when the form
// mailer offers no challenge, the picture and its code stay as they are.
var mqWork = { state: "off" };
(function () {
    // Decided at once, before the page's body comes: while the browser works,
    // the picture is not shown, and so (loaded lazily) not even fetched.
    if (!window.fetch || !Math.clz32 || !document.documentElement.classList) return;
    mqWork.state = "working";
    document.documentElement.classList.add("mq-work");

    var CHALLENGE = "{#CHALLENGELINK#}";
    var TEXTS = { working: "{#txtPageCaptchaWorking#}", done: "{#txtPageCaptchaDone#}",
                  sending: "{#txtPageCaptchaSending#}" };
    // Longer than this, and the visitor is better served by the picture.
    var PATIENCE_MS = 20000;
    var sendWhenDone = false;
    var timer = null;

    var K = [
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
    ];
    var w = new Array(64);

    // The SHA-256 hash of TEXT (ASCII only) as eight 32-bit words. Written out
    // here because the browser's own (crypto.subtle) is missing on a page
    // served without HTTPS.
    function sha256(text) {
        var bytes = [];
        for (var n = 0; n < text.length; n++) bytes.push(text.charCodeAt(n) & 0xff);
        var bitLength = bytes.length * 8;
        bytes.push(0x80);
        while (bytes.length % 64 != 56) bytes.push(0);
        bytes.push(0, 0, 0, 0, (bitLength >>> 24) & 0xff, (bitLength >>> 16) & 0xff, (bitLength >>> 8) & 0xff,
                   bitLength & 0xff);
        var h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
        for (var block = 0; block < bytes.length; block += 64) {
            var i;
            for (i = 0; i < 16; i++) {
                var at = block + 4 * i;
                w[i] = (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
            }
            for (i = 16; i < 64; i++) {
                var x = w[i - 15];
                var y = w[i - 2];
                var s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
                var s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
                w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
            }
            var a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
            for (i = 0; i < 64; i++) {
                var t1 = (k + (((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7))) +
                          ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
                var t2 = ((((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10))) +
                          ((a & b) ^ (a & c) ^ (b & c))) | 0;
                k = g;
                g = f;
                f = e;
                e = (d + t1) | 0;
                d = c;
                c = b;
                b = a;
                a = (t1 + t2) | 0;
            }
            h[0] = (h[0] + a) | 0;
            h[1] = (h[1] + b) | 0;
            h[2] = (h[2] + c) | 0;
            h[3] = (h[3] + d) | 0;
            h[4] = (h[4] + e) | 0;
            h[5] = (h[5] + f) | 0;
            h[6] = (h[6] + g) | 0;
            h[7] = (h[7] + k) | 0;
        }
        return h;
    }

    function zeroBits(hash) {
        var count = 0;
        for (var i = 0; i < hash.length; i++) {
            if (hash[i] != 0) return count + Math.clz32(hash[i]);
            count += 32;
        }
        return count;
    }

    function element(id) {
        return document.getElementById(id);
    }

    // The picture and its code for a visitor who needs them; the status says the rest.
    function show(picture, text) {
        document.documentElement.classList.toggle("mq-work", !picture);
        var status = element("mq_captcha_status");
        if (status) status.textContent = text;
    }

    function stop(state) {
        if (timer !== null) clearTimeout(timer);
        timer = null;
        mqWork.state = state;
    }

    function fail() {
        if (mqWork.state != "working") return;
        stop("failed");
        sendWhenDone = false;
        show(true, "");
    }

    function finish(answer) {
        if (mqWork.state != "working") return;
        element("mq_work").value = answer;
        stop("done");
        show(false, TEXTS.done);
        if (!sendWhenDone) return;
        sendWhenDone = false;
        var form = document.forms["QVFORM"];
        if (form && form.requestSubmit) form.requestSubmit();
        else if (form && mqSubmitForm()) form.submit();
    }

    // The visitor sent the form while the work goes on: it goes when the work is done.
    mqWork.wait = function () {
        sendWhenDone = true;
        var status = element("mq_captcha_status");
        if (status) status.textContent = TEXTS.sending;
    };

    // Looks for the number in slices of a few milliseconds, so the page stays quick to answer.
    function solve(challenge, bits) {
        var nonce = 0;
        // Far beyond what the bits need on average: a challenge that does not come out is given up.
        var limit = Math.pow(2, bits + 6);
        function slice() {
            if (mqWork.state != "working") return;
            var until = Date.now() + 15;
            do {
                for (var i = 0; i < 256; i++, nonce++) {
                    if (zeroBits(sha256(challenge + ":" + nonce)) >= bits) {
                        finish(challenge + ":" + nonce);
                        return;
                    }
                }
                if (nonce > limit) {
                    fail();
                    return;
                }
            } while (Date.now() < until);
            setTimeout(slice, 0);
        }
        slice();
    }

    function start() {
        if (!element("mq_work")) {
            // A page template without the captcha's block: nothing to solve.
            stop("off");
            show(true, "");
            return;
        }
        show(false, TEXTS.working);
        timer = setTimeout(fail, PATIENCE_MS);
        fetch(CHALLENGE + (CHALLENGE.indexOf("?") >= 0 ? "&" : "?") + "t=" + new Date().getTime(),
              { cache: "no-store", credentials: "omit" })
            .then(function (response) {
                if (!response.ok) throw new Error("no challenge");
                return response.json();
            })
            .then(function (offer) {
                if (!offer || !/^[0-9a-f]{32}$/.test(offer.challenge) || !(offer.bits >= 1 && offer.bits <= 32)) {
                    throw new Error("not a challenge");
                }
                solve(offer.challenge, offer.bits);
            })
            ["catch"](fail);
    }

    if (document.readyState == "loading") document.addEventListener("DOMContentLoaded", start);
    else start();
})();
</script>
