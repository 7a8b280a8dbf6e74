/**
 * Image field: upload from the computer (to the service's image store) or a
 * pasted link. Errors stay under the field and keep the previous value; an
 * upload answer that arrives after the value changed, the field went away or
 * the session ended is dropped.
 */
import { ImagePlus, Link, X } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { geracao, textoDoErro, useBotAtual, vigente } from '../../core';
import { useMovimentoReduzido, useTemporizador } from '../../kit';
import { enviarImagem } from './consultas';
import { imagemSegura } from './Previa';

export const TIPOS_IMAGEM = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'] as const;
export const MAX_BYTES_IMAGEM = 8 * 1024 * 1024;
const SAIDA_MS = 320;

/** An address of the service's own image store. */
export function ehImagemDoServico(url: string): boolean {
  return /\/imagens\/[^/?#]+\.(?:png|jpg|jpeg|webp|gif)$/i.test(url.trim());
}

/** The file check before reading: the first sentence that refuses it, or null. */
export function recusaArquivo(arquivo: { type: string; size: number }): string | null {
  if (!(TIPOS_IMAGEM as readonly string[]).includes(arquivo.type))
    return 'Formato não aceito — use PNG, JPEG, WEBP ou GIF.';
  if (arquivo.size > MAX_BYTES_IMAGEM) return 'Imagem acima de 8 MB — diminua e tente de novo.';
  return null;
}

/** Standard Base64 of the bytes, built in chunks so no call gets a huge argument list. */
export function paraBase64(bytes: Uint8Array): string {
  const PEDACO = 0x8000;
  let binario = '';
  for (let i = 0; i < bytes.length; i += PEDACO) {
    binario += String.fromCharCode(...bytes.subarray(i, i + PEDACO));
  }
  return btoa(binario);
}

async function lerArquivo(arquivo: File): Promise<Uint8Array> {
  try {
    return new Uint8Array(await arquivo.arrayBuffer());
  } catch {
    throw new Error('Não deu pra ler o arquivo.');
  }
}

interface Props {
  valor: string;
  aoMudar: (url: string) => void;
  /** A word naming the image ("Banner", "Foto"…). */
  placeholder?: string;
  /** Overrides the bot of the page context. */
  assinatura?: string | null;
  /** Accessible name of the field's group. */
  rotulo?: string;
}

export function CampoImagem({ valor, aoMudar, placeholder, assinatura, rotulo }: Props) {
  const bot = useBotAtual();
  const sub = assinatura === undefined ? (bot?.assinatura ?? null) : assinatura;
  const [modo, setModo] = useState<'pc' | 'link'>(() =>
    sub === null || (valor.trim() !== '' && !ehImagemDoServico(valor)) ? 'link' : 'pc',
  );
  const [enviando, setEnviando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [quebrou, setQuebrou] = useState(false);
  const [saindo, setSaindo] = useState(false);
  const arquivoRef = useRef<HTMLInputElement>(null);
  const temporizador = useTemporizador();
  const reduzido = useMovimentoReduzido();

  // Every value change or unmount makes an upload under way stale.
  const rodada = useRef(0);
  const montado = useRef(true);
  useEffect(() => {
    rodada.current += 1;
    setQuebrou(false);
  }, [valor]);
  useEffect(
    () => () => {
      montado.current = false;
    },
    [],
  );

  const enviar = async (arquivo: File) => {
    if (sub === null || enviando) return;
    const recusa = recusaArquivo(arquivo);
    if (recusa) {
      setErro(recusa);
      return;
    }
    setErro(null);
    setEnviando(true);
    const minha = rodada.current;
    const sessao = geracao();
    const vale = () => montado.current && rodada.current === minha && vigente(sessao);
    try {
      const bytes = await lerArquivo(arquivo);
      if (!vale()) return;
      const url = await enviarImagem(sub, arquivo.name.slice(0, 80), paraBase64(bytes));
      if (vale()) aoMudar(url);
    } catch (e) {
      if (vale()) setErro(textoDoErro(e));
    } finally {
      if (montado.current) setEnviando(false);
    }
  };

  const trocarModo = () => {
    setModo(modo === 'pc' ? 'link' : 'pc');
    setErro(null);
    if (valor !== '') aoMudar('');
  };

  const tirar = () => {
    if (reduzido) {
      aoMudar('');
      return;
    }
    setSaindo(true);
    temporizador.agendar(() => {
      setSaindo(false);
      aoMudar('');
    }, SAIDA_MS);
  };

  const miniatura = imagemSegura(valor);
  const textoArquivo = enviando
    ? 'Enviando…'
    : valor.trim() !== ''
      ? 'Imagem do PC · trocar'
      : placeholder
        ? `${placeholder} · escolher do PC`
        : 'Escolher do PC';

  return (
    <div
      class={saindo ? 'campo-imagem saindo' : 'campo-imagem'}
      role="group"
      aria-label={rotulo}
      onDragOver={(e) => {
        if (modo === 'pc' && sub !== null) e.preventDefault();
      }}
      onDrop={(e) => {
        if (modo !== 'pc' || sub === null) return;
        e.preventDefault();
        const f = e.dataTransfer?.files[0];
        if (f) void enviar(f);
      }}
    >
      <div class="campo-imagem-linha">
        {miniatura && !quebrou ? (
          <img
            class="campo-imagem-miniatura"
            src={miniatura}
            alt=""
            referrerpolicy="no-referrer"
            onError={() => setQuebrou(true)}
          />
        ) : null}
        {modo === 'pc' ? (
          <>
            <button
              type="button"
              class="botao"
              disabled={enviando}
              onClick={() => arquivoRef.current?.click()}
            >
              <ImagePlus size={16} strokeWidth={1.8} aria-hidden="true" />
              {textoArquivo}
            </button>
            <input
              ref={arquivoRef}
              type="file"
              accept={TIPOS_IMAGEM.join(',')}
              hidden
              tabIndex={-1}
              aria-hidden="true"
              onChange={(e) => {
                const f = e.currentTarget.files?.[0];
                e.currentTarget.value = '';
                if (f) void enviar(f);
              }}
            />
          </>
        ) : (
          <input
            type="url"
            class="campo-imagem-link"
            aria-label={rotulo ?? 'Link da imagem'}
            placeholder={placeholder ? `${placeholder} · cole o link` : 'Cole o link da imagem'}
            value={valor}
            onInput={(e) => aoMudar(e.currentTarget.value)}
          />
        )}
        {valor.trim() !== '' ? (
          <button
            type="button"
            class="botao botao-texto msg-icone"
            title="Tirar imagem"
            aria-label="Tirar imagem"
            onClick={tirar}
          >
            <X size={16} strokeWidth={1.8} aria-hidden="true" />
          </button>
        ) : null}
        {sub !== null ? (
          <button type="button" class="botao botao-texto campo-imagem-modo" onClick={trocarModo}>
            <Link size={14} strokeWidth={1.8} aria-hidden="true" />
            {modo === 'pc' ? 'Usar um link' : 'Usar imagem do PC'}
          </button>
        ) : null}
      </div>
      {erro ? (
        <p class="campo-imagem-erro" role="alert">
          {erro}
        </p>
      ) : null}
    </div>
  );
}
