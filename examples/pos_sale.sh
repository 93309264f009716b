#!/usr/bin/env bash
# A sale through the Tavorix link from the shell, as a POS does it.
#
#   pos_sale.sh REQUESTS_DIR RESPONSES_DIR CENTS [KEY] [TIMEOUT_SECONDS]
#
# Writes the request under a hidden name and renames it in, waits for the reply with a
# deadline (then asks the link to cancel the sale), prints the amounts and checks the
# signature with the link's CLAVEFIRMA (default: the built-in one, which you should change).
# Exit status: 0 paid (OK), 1 answered KO, 2 no reply, 3 signature does not match.
set -euo pipefail
requests=$1 responses=$2 amount=$3 key=${4:-VXRTavorixFirma5} timeout=${5:-120}

base="V$(date +%Y%m%d%H%M%S)"
printf '%s\r\n' "$amount" >"$requests/.$base.txt"
mv "$requests/.$base.txt" "$requests/$base.txt"

wait_reply() {  # sets $reply to the reply file, or fails after $1 seconds
    local end=$((SECONDS + $1))
    while ((SECONDS < end)); do
        for ext in OK KO; do
            if [[ -e "$responses/$base.$ext" ]]; then
                reply="$responses/$base.$ext"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}

if ! wait_reply "$timeout"; then
    : >"$requests/.Cancel.txt" && mv "$requests/.Cancel.txt" "$requests/Cancel.txt"
    wait_reply 60 || { echo "no reply for $base.txt"; exit 2; }
fi

body=$(sed '1s/^\xEF\xBB\xBF//' "$reply" | tr -d '\r\n')
field() { sed -n "s:.*<$1>\([^<]*\)</$1>.*:\1:p" <<<"$body"; }
echo "${reply##*.}: asked $(field ImporteTransaccion), paid $(field ImporteCobrado)," \
    "change $(field ImporteCambio) $(field MensajeError)"
if [[ $reply == *.OK ]]; then
    # Fields as the reply shows them; a file name with & or < would need unescaping first.
    signed="$(field ImporteTransaccion)$(field ImporteCobrado)$(field ImporteCambio)$(field Fecha)$(field FicheroOrigen)$key"
    expected=$(printf '%s' "$signed" | iconv -f UTF-8 -t CP1252 | sha1sum | cut -d' ' -f1)
    [[ $expected == "$(field Firma)" ]] || { echo "the signature does not match"; exit 3; }
fi
rm -f "$responses/$base.OK" "$responses/$base.KO" "$responses/$base.cd"
[[ $reply == *.OK ]]
