#!/usr/bin/env bash
# A sale through the Tavorix link from the shell, as a POS does it.
#
#   pos_sale.sh REQUESTS_DIR RESPONSES_DIR CENTS [KEY] [TIMEOUT_SECONDS]
#
# Writes the request under a hidden name and renames it in, waits for the reply with a
# deadline (then asks the link to cancel the sale, and takes that Cancel.txt away again once
# the reply is there, so it cannot cancel the next sale), prints the amounts and checks the
# signature with the link's CLAVEFIRMA (default: the built-in one, which you should change).
# A KO does not mean that no money moved: paid (ImporteCobrado) and change (ImporteCambio) are
# what went in and out, whatever the result, and are shown in every case.
# Exit status: 0 paid (OK); 1 refused or failed (the reason is shown); 2 no reply; 3 signature
# does not match; 4 cancelled (what was paid in was given back); 5 change short (the customer
# is still owed part of the change: pay it by hand).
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
    replied=0
    wait_reply 60 && replied=1
    rm -f "$requests/Cancel.txt"  # left behind, it would cancel the next customer's sale
    ((replied)) || { echo "no reply for $base.txt"; exit 2; }
fi

# One line: a reason that spans two lines (the link's "TAVORIX" heading) is joined by a space.
body=$(sed '1s/^\xEF\xBB\xBF//' "$reply" | tr '\r\n' '  ')
field() { sed -n "s:.*<$1>\([^<]*\)</$1>.*:\1:p" <<<"$body"; }
firma=$(field Firma)
if [[ $reply == *.OK || -n $firma ]]; then
    # Fields as the reply shows them; a file name with & or < would need unescaping first.
    signed="$(field ImporteTransaccion)$(field ImporteCobrado)$(field ImporteCambio)$(field Fecha)$(field FicheroOrigen)$key"
    expected=$(printf '%s' "$signed" | iconv -f UTF-8 -t CP1252 | sha1sum | cut -d' ' -f1)
    [[ $expected == "$firma" ]] || { echo "the signature does not match"; exit 3; }
fi
asked=$(field ImporteTransaccion) paid=$(field ImporteCobrado) change=$(field ImporteCambio)
reason=$(field MensajeError | tr -s ' ')
owed=$((paid - asked - change))
if [[ $reply == *.OK ]]; then
    outcome=OK status=0
elif [[ -n $reason ]]; then
    outcome="KO refused: $reason" status=1
elif ((paid >= asked && owed > 0)); then
    outcome="KO change short by $owed, owed to the customer" status=5
else
    outcome="KO cancelled" status=4
fi
echo "$outcome: asked $asked, paid $paid, change $change"
rm -f "$responses/$base.OK" "$responses/$base.KO" "$responses/$base.cd"
exit "$status"
