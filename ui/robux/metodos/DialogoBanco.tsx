import { useId, useRef, useState } from 'preact/hooks';
import { api } from '../../core';
import { Dialogo, LinhaStatus, useAcao } from '../../kit';
import { membros, texto } from '../../kit/json';
import { caminhoKd } from '../consultas';
import {
  ajudaBanco,
  base64DoDataUrl,
  campoMascarado,
  corpoCredenciais,
  pedeCertificado,
  problemaCertificado,
  recebendo,
  TEXTO_CERTIFICADO_ILEGIVEL,
  type Banco,
  type SetupPagamento,
  type TesteBanco,
} from './bancos';

interface Certificado {
  nome: string;
  base64: string;
}

interface Props {
  assinatura: string;
  setup: SetupPagamento;
  banco: Banco;
  teste: TesteBanco | undefined;
  aoTestar: (t: TesteBanco) => void;
  /** A write went through: the page closes the dialog, re-reads and shows `texto`. */
  aoConcluir: (texto: string) => void;
  aoFechar: () => void;
}

function lerArquivo(arquivo: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const leitor = new FileReader();
    leitor.onload = () =>
      typeof leitor.result === 'string'
        ? resolve(leitor.result)
        : reject(new Error(TEXTO_CERTIFICADO_ILEGIVEL));
    leitor.onerror = () => reject(new Error(TEXTO_CERTIFICADO_ILEGIVEL));
    leitor.readAsDataURL(arquivo);
  });
}

/**
 * A bank's dialog: its state, test and receiving choice, and the credential boxes.
 * What is typed lives only here, and goes when the dialog closes or sends.
 */
export function DialogoBanco({
  assinatura,
  setup,
  banco,
  teste,
  aoTestar,
  aoConcluir,
  aoFechar,
}: Props) {
  const [valores, setValores] = useState<Record<string, string>>({});
  const [certificado, setCertificado] = useState<Certificado | null>(null);
  const arquivo = useRef<HTMLInputElement>(null);
  const acao = useAcao();
  const base = useId();
  const ativo = recebendo(setup, banco);
  const caminho = (resto: string) =>
    caminhoKd(assinatura, `/pagamento/${encodeURIComponent(banco.id)}${resto}`);

  const esvaziar = () => {
    setValores({});
    setCertificado(null);
    if (arquivo.current) arquivo.current.value = '';
  };

  const escolherArquivo = async (f: File | undefined) => {
    if (arquivo.current) arquivo.current.value = '';
    if (!f) return;
    const problema = problemaCertificado(f.name, f.size);
    if (problema) {
      setCertificado(null);
      acao.falhar(problema);
      return;
    }
    try {
      const b64 = base64DoDataUrl(await lerArquivo(f));
      if (b64 === null) throw new Error(TEXTO_CERTIFICADO_ILEGIVEL);
      acao.limpar();
      setCertificado({ nome: f.name, base64: b64 });
    } catch {
      setCertificado(null);
      acao.falhar(TEXTO_CERTIFICADO_ILEGIVEL);
    }
  };

  const salvar = () => {
    const r = corpoCredenciais(banco, setup.version, valores, certificado?.base64 ?? null);
    if (!r.ok) {
      acao.falhar(r.erro);
      return;
    }
    void acao
      .rodar(async () => {
        try {
          await api('PUT', caminho(''), r.corpo);
        } finally {
          esvaziar();
        }
      })
      .then((ok) => {
        if (ok) aoConcluir(`${banco.nome} salvo. Clique em Testar pra conferir com o banco.`);
      });
  };

  const testar = () =>
    void acao.rodar(async () => {
      const r = membros(await api<unknown>('POST', caminho('/testar')));
      const t = { ok: r.ok === true, mensagem: texto(r.mensagem) ?? '' };
      aoTestar(t);
      if (!t.ok) throw new Error(`${banco.nome}: ${t.mensagem}`);
    }, `${banco.nome} respondeu: credencial funcionando.`);

  const receber = (sim: boolean) =>
    void acao
      .rodar(() =>
        api('PUT', caminhoKd(assinatura, '/pagamento/ativo'), {
          version: setup.version,
          bancoId: sim ? banco.id : null,
        }),
      )
      .then((ok) => {
        if (ok)
          aoConcluir(
            sim
              ? 'Banco ativo trocado. As próximas vendas caem nele.'
              : 'Nenhum banco ativo: as vendas por banco ficam bloqueadas.',
          );
      });

  const estado = ativo
    ? 'Recebendo as vendas por aqui'
    : banco.configurado
      ? 'Credencial salva'
      : 'Ainda não configurado';
  const detalhe = teste
    ? teste.ok
      ? 'Último teste: funcionando.'
      : `Último teste falhou: ${teste.mensagem}`
    : 'O PIX sai pela sua conta e o pedido confirma sozinho quando cai.';

  return (
    <Dialogo
      titulo={banco.nome}
      aoFechar={aoFechar}
      classe="dialogo-banco"
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={acao.ocupado}
            aria-busy={acao.ocupado}
            onClick={salvar}
          >
            Salvar
          </button>
        </>
      }
    >
      <p>
        <strong>{estado}</strong>
        <br />
        <span class="robux-linha-detalhe">{detalhe}</span>
      </p>
      {banco.configurado ? (
        <div class="robux-acoes">
          <button type="button" class="botao" disabled={acao.ocupado} onClick={testar}>
            Testar
          </button>
          <button
            type="button"
            class="botao"
            disabled={acao.ocupado}
            onClick={() => receber(!ativo)}
          >
            {ativo ? 'Parar de receber por aqui' : 'Receber por este'}
          </button>
        </div>
      ) : null}
      <p class="robux-nota">{ajudaBanco(banco)}</p>
      {banco.campos.map((c, i) => (
        <div class="robux-campo-dialogo" key={c.chave}>
          <label for={`${base}-${i}`}>{c.rotulo}</label>
          <CaixaSegredo
            id={`${base}-${i}`}
            mascarado={campoMascarado(c.chave)}
            valor={valores[c.chave] ?? ''}
            autofoco={i === 0}
            aoMudar={(v) => setValores((atual) => ({ ...atual, [c.chave]: v }))}
          />
        </div>
      ))}
      {pedeCertificado(banco) ? (
        <div class="robux-campo-dialogo">
          <span id={`${base}-cert`}>Certificado (.p12)</span>
          <input
            ref={arquivo}
            type="file"
            accept=".p12,.pfx"
            hidden
            aria-hidden="true"
            tabIndex={-1}
            onChange={(e) => void escolherArquivo(e.currentTarget.files?.[0])}
          />
          <button
            type="button"
            class="botao"
            aria-describedby={`${base}-cert`}
            data-guia="escolher-certificado"
            onClick={() => arquivo.current?.click()}
          >
            {certificado?.nome ?? 'Escolher arquivo…'}
          </button>
          {banco.temCertificado && !certificado ? (
            <p class="campo-dica">Já tem um salvo. Escolha outro só se for trocar.</p>
          ) : null}
        </div>
      ) : null}
      <p class="robux-nota">
        A credencial vai cifrada pra Kora e nunca mais aparece na tela. Vai pedir o código do seu
        e-mail.
      </p>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Dialogo>
  );
}

/** A credential box: no autocomplete, no spell check; masked for secrets and tokens. */
export function CaixaSegredo(props: {
  id: string;
  mascarado: boolean;
  valor: string;
  autofoco?: boolean;
  placeholder?: string;
  classe?: string;
  aoMudar: (v: string) => void;
}) {
  const comum = {
    id: props.id,
    class: props.classe ? `campo ${props.classe}` : 'campo',
    autocomplete: 'off',
    spellcheck: false,
    autoCapitalize: 'off' as const,
    placeholder: props.placeholder,
    value: props.valor,
    'data-autofoco': props.autofoco ? true : undefined,
    onInput: (e: Event) => props.aoMudar((e.currentTarget as HTMLInputElement).value),
  };
  return props.mascarado ? <input type="password" {...comum} /> : <input type="text" {...comum} />;
}
