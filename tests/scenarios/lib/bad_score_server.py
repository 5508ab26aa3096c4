# A score server that misbehaves, for the scenarios: prints its port, then serves until killed.
#   hang     accepts every connection and never answers
#   garbage  answers every request with bytes that are not HTTP and closes
#   huge     answers "200 OK" with a 10 MB body starting "OK|", without a length
import socket
import sys
import threading

mode = sys.argv[1]
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print(listener.getsockname()[1], flush=True)
held = []


def serve(client):
    try:
        client.recv(65536)
        if mode == "garbage":
            client.sendall(bytes((i * 7919 + 13) % 256 for i in range(4096)))
        elif mode == "huge":
            client.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\nOK|a|b|c|T|")
            block = b"0" * 65536
            for _ in range(160):
                client.sendall(block)
        client.close()
    except OSError:
        pass


while True:
    client, _ = listener.accept()
    if mode == "hang":
        held.append(client)
    else:
        threading.Thread(target=serve, args=(client,), daemon=True).start()
