#!/usr/bin/env python3
"""A sale through the Tavorix link, as a POS does it (standard library only).

Writes the request whole and renames it into the requests folder, waits for the reply with a
deadline (asking the link to cancel the sale when it passes, and taking that Cancel.txt away
again once the reply is there, so it cannot cancel the next sale), reads the result and
amounts and checks the reply's signature with the signing key the link is configured with.

A KO does not mean that no money moved: ImporteCobrado is what the customer paid in and
ImporteCambio what was paid out, whatever the result. Both are shown in every case.

    pos_sale.py --requests DIR --responses DIR --amount CENTS [--key KEY] [--timeout S]

Exit status: 0 sale paid (OK); 1 refused or failed (MensajeError says why); 2 no reply;
3 signature does not match; 4 cancelled (what was paid in was given back); 5 change short
(the sale is paid, but the customer is still owed part of the change: pay it by hand).
"""
import argparse
import hashlib
import os
import sys
import time
import xml.etree.ElementTree as ET

BOM = "\ufeff"


def write_request(folder, name, lines):
    """Write under a hidden name, flush, then rename: the link never sees half a file."""
    hidden = os.path.join(folder, "." + name)
    with open(hidden, "w", encoding="cp1252", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))
        f.flush()
        os.fsync(f.fileno())
    os.rename(hidden, os.path.join(folder, name))


def wait_reply(folder, base, deadline):
    while time.monotonic() < deadline:
        for ext in ("OK", "KO"):
            path = os.path.join(folder, base + "." + ext)
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    return ext, f.read()
        time.sleep(0.05)
    return None, None


def signature(fields, key):
    text = "".join(fields) + key
    return hashlib.sha1(text.encode("cp1252")).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--requests", required=True)
    parser.add_argument("--responses", required=True)
    parser.add_argument("--amount", type=int, required=True, help="cents, e.g. 1250")
    parser.add_argument("--key", default="VXRTavorixFirma5", help="the link's CLAVEFIRMA")
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()

    base = "V" + time.strftime("%Y%m%d%H%M%S")
    name = base + ".txt"
    write_request(args.requests, name, [str(args.amount)])
    result, body = wait_reply(args.responses, base, time.monotonic() + args.timeout)
    if result is None:
        # Ask the link to end the sale; its reply (with what was paid) still comes.
        write_request(args.requests, "Cancel.txt", [])
        result, body = wait_reply(args.responses, base, time.monotonic() + 60)
        # A Cancel.txt left behind would cancel the next customer's sale.
        remove(os.path.join(args.requests, "Cancel.txt"))
        if result is None:
            print("no reply for", name)
            return 2

    sale = ET.fromstring(body.lstrip(BOM).strip())
    get = lambda tag: sale.findtext(tag) or ""
    fields = [get(t) for t in ("ImporteTransaccion", "ImporteCobrado", "ImporteCambio",
                               "Fecha", "FicheroOrigen")]
    if (result == "OK" or get("Firma")) and signature(fields, args.key) != get("Firma"):
        print("the signature does not match: this reply was not written by the link")
        return 3
    asked, paid, change = (int(f or 0) for f in fields[:3])
    outcome, status = outcome_of(result, asked, paid, change, get("MensajeError"))
    print(f"{outcome}: asked {asked}, paid {paid}, change {change}")
    for suffix in (".OK", ".KO", ".cd"):  # taken: the POS clears what it has read
        remove(os.path.join(args.responses, base + suffix))
    return status


def outcome_of(result, asked, paid, change, reason):
    """What the cashier is told, and the exit status."""
    if result == "OK":
        return "OK", 0
    if reason:  # the machine's refusal or the link's error; it may span two lines
        return "KO refused: " + " ".join(reason.split()), 1
    owed = paid - asked - change
    if paid >= asked and owed > 0:
        return f"KO change short by {owed}, owed to the customer", 5
    return "KO cancelled", 4


def remove(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


if __name__ == "__main__":
    sys.exit(main())
