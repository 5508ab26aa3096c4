#!/usr/bin/env bash
# msgexec's command for one catalogue entry (the translation on stdin, the id in MSGEXEC_MSGID):
# prints what is wrong with it, nothing when it is fine. With "printed", the entry is one the game
# prints, in the font's single-byte code: printable ASCII and the Cyrillic letters only.
set -uo pipefail
export LC_ALL=C.UTF-8
text=$(cat)
id=$MSGEXEC_MSGID
[ -z "$id" ] && exit 0
if [ "${1:-}" = printed ] && printf '%s' "$text" | grep -qP '[^\x20-\x7E\x{0410}-\x{044F}\x{0401}\x{0451}]'; then
  echo "\"$text\" has a character outside the font's code"
fi
# A row of key names ("Й Ц У ...": letters alone between blanks) names the same number of keys.
read -ra ids <<<"$id"
keys=1
for word in "${ids[@]}"; do [ "${#word}" -eq 1 ] || keys=0; done
if [ "$keys" = 1 ] && [ "${#ids[@]}" -gt 1 ]; then
  read -ra names <<<"$text"
  [ "${#ids[@]}" -eq "${#names[@]}" ] || echo "\"$text\" names ${#names[@]} keys, not ${#ids[@]}"
fi
exit 0
